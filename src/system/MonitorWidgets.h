#pragma once

// Building blocks the system pages share: the page frame with its heading,
// and the gauge of the CPU and memory pages (big figure, bar, centred lines).

class QLabel;
class QProgressBar;
class QString;
class QVBoxLayout;
class QWidget;

// The page's root layout (margins 32, 28, 32, 28) with its "pageTitle" heading.
QVBoxLayout *createPageFrame(QWidget *page, const QString &heading, int spacing);

// The big centred figure, "—" until the first reading; takes the free height.
QLabel *addBigFigure(QVBoxLayout *layout, QWidget *page, const QString &objectName,
                     const QString &styleSheet);

// A thin 0 … 100 bar without text.
QProgressBar *addUsageBar(QVBoxLayout *layout, QWidget *page);

// An empty centred "description" line under the bar.
QLabel *addCentredLine(QVBoxLayout *layout, QWidget *page);
