#include "HistoryGraph.h"
#include "Colours.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>

namespace {

const QColor kTrack(QLatin1String(ZELVARIX_COLOUR_TRACK));
const QColor kBorder(QLatin1String(ZELVARIX_COLOUR_BORDER));
const QColor kCaption(QLatin1String(ZELVARIX_COLOUR_MUTED));

} // namespace

HistoryGraph::HistoryGraph(int points_, int seconds_, QWidget *parent)
    : QWidget(parent), points(std::max(points_, 2)), seconds(seconds_)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int HistoryGraph::addSeries(const QString &name, const QColor &color)
{
    lines.push_back({name, color, SampleHistory(static_cast<std::size_t>(points))});
    update();
    return static_cast<int>(lines.size()) - 1;
}

void HistoryGraph::addValue(int series, double percent)
{
    if (series < 0 || series >= seriesCount())
        return;
    lines[static_cast<std::size_t>(series)].history.add(std::clamp(percent, 0.0, 100.0));
    QStringList latest;
    for (const Line &line : lines) {
        const std::vector<double> v = line.history.values();
        if (!v.empty())
            latest << QStringLiteral("%1 сейчас %2%").arg(line.name).arg(qRound(v.back()));
    }
    setAccessibleDescription(latest.join(QStringLiteral(", ")));
    update();
}

std::vector<double> HistoryGraph::values(int series) const
{
    if (series < 0 || series >= seriesCount())
        return {};
    return lines[static_cast<std::size_t>(series)].history.values();
}

QSize HistoryGraph::sizeHint() const
{
    return {400, 150};
}

QSize HistoryGraph::minimumSizeHint() const
{
    return {160, 100};
}

void HistoryGraph::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPointSizeF(9);
    p.setFont(small);
    const QFontMetrics fm(small);

    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(kBorder);
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 6, 6);

    // Legend above the plot, scale on its left, time under it.
    const int pad = 8;
    const int scaleWidth = fm.horizontalAdvance(QStringLiteral("100%")) + 6;
    const QRectF plot(pad + scaleWidth, pad + fm.height() + 4, width() - 2 * pad - scaleWidth,
                      height() - 2 * pad - 2 * fm.height() - 8);
    if (plot.width() < 10 || plot.height() < 10)
        return;

    qreal x = plot.left();
    for (const Line &line : lines) {
        p.setPen(Qt::NoPen);
        p.setBrush(line.color);
        p.drawRoundedRect(QRectF(x, pad + (fm.height() - 8) / 2.0, 8, 8), 2, 2);
        p.setPen(kCaption);
        p.drawText(QPointF(x + 12, pad + fm.ascent()), line.name);
        x += 12 + fm.horizontalAdvance(line.name) + 16;
    }

    for (int percent = 0; percent <= 100; percent += 25) {
        const qreal y = plot.bottom() - plot.height() * percent / 100.0;
        p.setPen(QPen(percent == 0 ? kBorder : kTrack, 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (percent % 50 == 0) {
            p.setPen(kCaption);
            const QString label = QStringLiteral("%1%").arg(percent);
            p.drawText(QPointF(plot.left() - 6 - fm.horizontalAdvance(label), y + fm.ascent() / 2.0 - 1), label);
        }
    }
    p.setPen(kCaption);
    const qreal timeY = plot.bottom() + 4 + fm.ascent();
    p.drawText(QPointF(plot.left(), timeY), QStringLiteral("%1 с назад").arg(seconds));
    const QString now = QStringLiteral("сейчас");
    p.drawText(QPointF(plot.right() - fm.horizontalAdvance(now), timeY), now);

    // Newest reading at the right edge; the first line is filled under.
    const qreal step = plot.width() / (points - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<double> v = lines[i].history.values();
        if (v.empty())
            continue;
        QPainterPath path;
        const qreal firstX = plot.right() - step * static_cast<qreal>(v.size() - 1);
        for (std::size_t k = 0; k < v.size(); ++k) {
            const QPointF point(firstX + step * static_cast<qreal>(k), plot.bottom() - plot.height() * v[k] / 100.0);
            if (k == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        if (i == 0 && v.size() > 1) {
            QPainterPath area = path;
            area.lineTo(plot.right(), plot.bottom());
            area.lineTo(firstX, plot.bottom());
            area.closeSubpath();
            QColor fill = lines[i].color;
            fill.setAlpha(40);
            p.fillPath(area, fill);
        }
        p.setPen(QPen(lines[i].color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        if (v.size() == 1)
            p.drawPoint(path.currentPosition());
    }
}
