#include "ProcessorBars.h"
#include "Colours.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

ProcessorBars::ProcessorBars(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ProcessorBars::setValues(const std::vector<int> &percents)
{
    bars.clear();
    for (const int percent : percents)
        bars.push_back(std::clamp(percent, 0, 100));
    QStringList spoken;
    for (std::size_t i = 0; i < bars.size(); ++i)
        spoken << QStringLiteral("процессор %1: %2%").arg(i + 1).arg(bars[i]);
    setAccessibleDescription(spoken.join(QStringLiteral(", ")));
    update();
}

QSize ProcessorBars::sizeHint() const
{
    return {400, 72};
}

QSize ProcessorBars::minimumSizeHint() const
{
    return {100, 72};
}

void ProcessorBars::paintEvent(QPaintEvent *)
{
    if (bars.empty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPointSizeF(8.5);
    p.setFont(small);
    const QFontMetrics fm(small);

    // Columns of equal width, centred as a group, the bar in the middle of
    // each; numbers under the bars only where they fit, so that many
    // processors still show.
    const qreal column = std::min(static_cast<qreal>(width()) / static_cast<qreal>(bars.size()), 40.0);
    const qreal left = (width() - column * static_cast<qreal>(bars.size())) / 2;
    const qreal barWidth = std::clamp(column * 0.6, 3.0, 14.0);
    const qreal barHeight = height() - fm.height() - 4;
    const bool numbered = column >= fm.horizontalAdvance(QString::number(bars.size())) + 4;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const qreal cx = left + column * (static_cast<qreal>(i) + 0.5);
        const QRectF track(cx - barWidth / 2, 0, barWidth, barHeight);
        const qreal radius = barWidth / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(QLatin1String(ZELVARIX_COLOUR_TRACK)));
        p.drawRoundedRect(track, radius, radius);
        if (bars[i] > 0) {
            const qreal filled = std::max(barHeight * bars[i] / 100.0, barWidth);
            p.setBrush(QColor(QLatin1String(ZELVARIX_COLOUR_ACCENT)));
            p.drawRoundedRect(QRectF(track.left(), track.bottom() - filled, barWidth, filled), radius, radius);
        }
        if (numbered) {
            p.setPen(QColor(QLatin1String(ZELVARIX_COLOUR_MUTED)));
            const QRectF label(cx - column / 2, barHeight + 2, column, fm.height());
            p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1));
        }
    }
}
