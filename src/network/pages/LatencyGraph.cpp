#include "LatencyGraph.h"
#include "Colours.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kTrack(QLatin1String(ZELVARIX_COLOUR_TRACK));
const QColor kBorder(QLatin1String(ZELVARIX_COLOUR_BORDER));
const QColor kCaption(QLatin1String(ZELVARIX_COLOUR_MUTED));
const QColor kLine(QLatin1String(ZELVARIX_COLOUR_GRAPH_LINE));
const QColor kLost(QLatin1String(ZELVARIX_COLOUR_ERROR));

constexpr int kPad = 8;

QFont captionFont(const QFont &base)
{
    QFont small = base;
    small.setPointSizeF(9);
    return small;
}

QString msText(double value)
{
    return QStringLiteral("%1 мс").arg(QString::number(value, 'g', 3));
}

} // namespace

LatencyGraph::LatencyGraph(int points_, QWidget *parent) : QWidget(parent), points(std::max(points_, 2))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void LatencyGraph::setLatencies(const std::vector<std::optional<double>> &latencies)
{
    const std::size_t keep = std::min(latencies.size(), static_cast<std::size_t>(points));
    shown.assign(latencies.end() - static_cast<std::ptrdiff_t>(keep), latencies.end());
    const std::size_t lost = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), std::nullopt));
    setAccessibleDescription(shown.empty() || !shown.back()
                                 ? QStringLiteral("Потеряно запросов на графике: %1").arg(lost)
                                 : QStringLiteral("Последний ответ %1, потеряно запросов на графике: %2")
                                       .arg(msText(*shown.back()))
                                       .arg(lost));
    update();
}

void LatencyGraph::clear()
{
    setLatencies({});
}

double LatencyGraph::scaleTop() const
{
    double highest = 0.0;
    for (const std::optional<double> &t : shown) {
        if (t)
            highest = std::max(highest, *t);
    }
    // 1, 2 or 5 times a power of ten, from 0.1 ms up.
    double top = 0.1;
    for (int i = 0; top < highest && i < 60; ++i) {
        const double decade = std::pow(10.0, std::floor(std::log10(top) + 1e-9));
        const double mantissa = top / decade;
        top = (mantissa < 1.5 ? 2.0 : mantissa < 3.5 ? 5.0 : 10.0) * decade;
    }
    return top;
}

QRectF LatencyGraph::plotArea() const
{
    const QFontMetrics fm(captionFont(font()));
    const int scaleWidth = fm.horizontalAdvance(msText(scaleTop())) + 6;
    return {static_cast<qreal>(kPad + scaleWidth), static_cast<qreal>(kPad + fm.height() / 2),
            static_cast<qreal>(width() - 2 * kPad - scaleWidth),
            static_cast<qreal>(height() - 2 * kPad - fm.height() - 8)};
}

qreal LatencyGraph::xOf(std::size_t k) const
{
    const QRectF plot = plotArea();
    const qreal step = plot.width() / (points - 1);
    return plot.right() - step * static_cast<qreal>(shown.size() - 1 - k);
}

std::vector<QPolygonF> LatencyGraph::segments() const
{
    const QRectF plot = plotArea();
    const double top = scaleTop();
    std::vector<QPolygonF> runs;
    bool open = false;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        if (!shown[k]) {
            open = false;
            continue;
        }
        if (!open)
            runs.emplace_back();
        open = true;
        runs.back() << QPointF(xOf(k), plot.bottom() - plot.height() * std::min(*shown[k] / top, 1.0));
    }
    return runs;
}

std::vector<qreal> LatencyGraph::lostMarks() const
{
    std::vector<qreal> marks;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        if (!shown[k])
            marks.push_back(xOf(k));
    }
    return marks;
}

QSize LatencyGraph::sizeHint() const
{
    return {400, 120};
}

QSize LatencyGraph::minimumSizeHint() const
{
    return {160, 80};
}

void LatencyGraph::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont small = captionFont(font());
    p.setFont(small);
    const QFontMetrics fm(small);

    p.setPen(kBorder);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const QRectF plot = plotArea();
    if (plot.width() < 10 || plot.height() < 10)
        return;

    const double top = scaleTop();
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const qreal y = plot.bottom() - plot.height() * quarter / 4.0;
        p.setPen(QPen(quarter == 0 ? kBorder : kTrack, 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (quarter % 2 == 0) {
            p.setPen(kCaption);
            const QString label = msText(top * quarter / 4.0);
            p.drawText(QPointF(plot.left() - 6 - fm.horizontalAdvance(label), y + fm.ascent() / 2.0 - 1), label);
        }
    }
    p.setPen(kCaption);
    const qreal captionY = plot.bottom() + 4 + fm.ascent();
    p.drawText(QPointF(plot.left(), captionY), QStringLiteral("%1 запросов назад").arg(points));
    const QString now = QStringLiteral("сейчас");
    p.drawText(QPointF(plot.right() - fm.horizontalAdvance(now), captionY), now);

    // Each run filled under, as the processor history is; a lone reply is a dot.
    QColor fill = kLine;
    fill.setAlpha(40);
    for (const QPolygonF &run : segments()) {
        QPainterPath path;
        path.addPolygon(run);
        if (run.size() > 1) {
            QPainterPath area = path;
            area.lineTo(run.back().x(), plot.bottom());
            area.lineTo(run.front().x(), plot.bottom());
            area.closeSubpath();
            p.fillPath(area, fill);
            p.setPen(QPen(kLine, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        } else {
            p.setPen(QPen(kLine, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawPoint(run.front());
        }
    }
    p.setPen(QPen(kLost, 2, Qt::SolidLine, Qt::RoundCap));
    for (const qreal x : lostMarks())
        p.drawLine(QPointF(x, plot.bottom() - 6), QPointF(x, plot.bottom()));
}
