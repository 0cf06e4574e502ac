#pragma once

// Helpers shared by the system tests: readable failure messages for the
// platform readings, scripted reading sources, and what the history graph of
// a page holds after a number of refreshes.

#include "HistoryGraph.h"
#include "Platform.h"

#include <QTest>

#include <deque>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(platform::CpuTimes)
Q_DECLARE_METATYPE(platform::MemInfo)

namespace QTest {
template<>
inline char *toString(const platform::CpuTimes &t)
{
    return qstrdup(QStringLiteral("(idle %1, total %2)").arg(t.idle).arg(t.total).toUtf8());
}
template<>
inline char *toString(const platform::MemInfo &m)
{
    return qstrdup(QStringLiteral("(total %1, avail %2, swap %3, swap free %4, valid %5)")
                       .arg(m.totalPhys).arg(m.availPhys).arg(m.swapTotal).arg(m.swapFree)
                       .arg(m.valid).toUtf8());
}
} // namespace QTest

// A reading source that hands out the given readings in order, then repeats the last.
template<typename T>
std::function<T()> scripted(std::deque<T> readings)
{
    auto queue = std::make_shared<std::deque<T>>(std::move(readings));
    return [queue] {
        const T next = queue->front();
        if (queue->size() > 1)
            queue->pop_front();
        return next;
    };
}

// Runs the page's refresh slot now, as its timer would.
inline void tick(QObject &page)
{
    QVERIFY(QMetaObject::invokeMethod(&page, "refresh"));
}

// The rows of a history test for a page whose graph shows a minute as
// `perMinute` points and takes its first point at refresh `firstTick` (0: the
// reading the page takes when made): how many refreshes run, and how many
// points each line of the graph then keeps.
inline void addHistoryRows(int firstTick, int perMinute)
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("kept");
    QTest::newRow("first point alone") << firstTick << 1;
    QTest::newRow("one short of a minute") << firstTick + perMinute - 2 << perMinute - 1;
    QTest::newRow("exactly a minute") << firstTick + perMinute - 1 << perMinute;
    QTest::newRow("one more drops the first") << firstTick + perMinute << perMinute;
    QTest::newRow("two minutes") << firstTick + 2 * perMinute - 1 << perMinute;
    QTest::newRow("two and a half minutes") << firstTick + 5 * perMinute / 2 - 1 << perMinute;
}

// A point of a history line and the refresh whose reading it shows (0: the
// reading the page took when made).
struct HistoryPoint
{
    int refresh = 0;
    double value = 0;
};

// Runs `ticks` refreshes of a page and returns every line of its history
// graph, oldest point first. The newest point is the last refresh's, so each
// point's refresh follows from its place.
inline std::vector<std::vector<HistoryPoint>> historyAfter(QObject &page, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        tick(page);
    std::vector<std::vector<HistoryPoint>> lines;
    const auto *graph = page.findChild<HistoryGraph *>();
    if (!graph)
        return lines;
    for (int series = 0; series < graph->seriesCount(); ++series) {
        const std::vector<double> values = graph->values(series);
        std::vector<HistoryPoint> points;
        const int first = ticks - static_cast<int>(values.size()) + 1;
        for (std::size_t k = 0; k < values.size(); ++k)
            points.push_back({first + static_cast<int>(k), values[k]});
        lines.push_back(std::move(points));
    }
    return lines;
}
