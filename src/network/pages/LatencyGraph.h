#pragma once

#include <QPolygonF>
#include <QWidget>

#include <optional>
#include <vector>

// The round-trip times of the replies so far as a line, newest at the right
// edge, in the look of the processor history; a lost request breaks the line
// and is marked under it.
class LatencyGraph : public QWidget
{
    Q_OBJECT

public:
    // points: how many requests fill the width; older ones scroll off.
    explicit LatencyGraph(int points, QWidget *parent = nullptr);

    // One entry per request, as PingStatistics::latencies; empty for a lost one.
    void setLatencies(const std::vector<std::optional<double>> &latencies);
    void clear();

    // For the current size: one polyline per run of answered requests, and
    // the horizontal place of each lost one, in widget coordinates.
    [[nodiscard]] std::vector<QPolygonF> segments() const;
    [[nodiscard]] std::vector<qreal> lostMarks() const;
    // The time at the top of the scale, in milliseconds: a round figure above the highest reply.
    [[nodiscard]] double scaleTop() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF plotArea() const;
    [[nodiscard]] qreal xOf(std::size_t shown) const;

    int points;
    std::vector<std::optional<double>> shown; // the last `points` requests
};
