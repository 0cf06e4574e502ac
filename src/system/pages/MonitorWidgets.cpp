#include "MonitorWidgets.h"
#include "Colours.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A label whose text shrinks to its width instead of setting the minimum
// width of the page: the memory figure changes with every reading, and at
// its style sheet's size it is wider than a page of the 820-pixel window.
class FittingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("100%")), QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect area = contentsRect();
        const int needed = fontMetrics().horizontalAdvance(text());
        if (needed <= area.width() || needed == 0) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        QFont smaller = font();
        const qreal scale = static_cast<qreal>(area.width()) / needed;
        if (smaller.pointSizeF() > 0)
            smaller.setPointSizeF(smaller.pointSizeF() * scale);
        else
            smaller.setPixelSize(std::max(1, static_cast<int>(smaller.pixelSize() * scale)));
        p.setFont(smaller);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(area, static_cast<int>(alignment()), text());
    }
};

} // namespace

QLabel *addBigFigure(QVBoxLayout *layout, QWidget *page, const QString &objectName,
                     const QString &styleSheet)
{
    auto *label = new FittingLabel(QStringLiteral("—"), page);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(styleSheet);
    layout->addWidget(label, 1);
    return label;
}

QProgressBar *addUsageBar(QVBoxLayout *layout, QWidget *page)
{
    auto *bar = new QProgressBar(page);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setFixedHeight(16);
    bar->setStyleSheet(QStringLiteral(
        "QProgressBar { background-color:" ZELVARIX_COLOUR_TRACK "; border:none; border-radius:8px; }"
        "QProgressBar::chunk { background-color:" ZELVARIX_COLOUR_ACCENT "; border-radius:8px; }"));
    layout->addWidget(bar, 0);
    return bar;
}

QLabel *addCentredLine(QVBoxLayout *layout, QWidget *page)
{
    auto *label = new QLabel(page);
    label->setObjectName(QStringLiteral("description"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0);
    return label;
}
