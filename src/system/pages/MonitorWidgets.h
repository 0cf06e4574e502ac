#pragma once

// The gauge that the CPU and memory pages share: big figure, bar, centred lines.

class QLabel;
class QProgressBar;
class QString;
class QVBoxLayout;
class QWidget;

// The big centred figure, "—" until the first reading; takes the free height.
// Its text never makes the page wider: where it does not fit, it is drawn
// smaller.
QLabel *addBigFigure(QVBoxLayout *layout, QWidget *page, const QString &objectName,
                     const QString &styleSheet);

// A thin 0 … 100 bar without text.
QProgressBar *addUsageBar(QVBoxLayout *layout, QWidget *page);

// An empty centred "description" line under the bar.
QLabel *addCentredLine(QVBoxLayout *layout, QWidget *page);
