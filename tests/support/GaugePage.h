#pragma once

// What the CPU and memory pages share, as their tests check it: the gauge bar
// under the figure and the minute of history that they draw.

#include "HistoryGraph.h"

#include <QProgressBar>
#include <QTest>

#include <vector>

namespace testsupport {

// The house gauge: 0 to 100 %, no text, 16 pixels high, rounded, blue on grey.
inline void verifyGaugeBar(const QProgressBar &bar)
{
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 100);
    QVERIFY(!bar.isTextVisible());
    QCOMPARE(bar.minimumHeight(), 16);
    QCOMPARE(bar.maximumHeight(), 16);
    QCOMPARE(bar.styleSheet(),
             QStringLiteral("QProgressBar { background-color:#e4e8ee; border:none; border-radius:8px; }"
                            "QProgressBar::chunk { background-color:#4b8cf8; border-radius:8px; }"));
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

// Runs `ticks` refreshes of a page (its slot `refresh`, as its timer would)
// and returns every line of its history graph, oldest point first; none when
// the page cannot refresh or has no graph. The newest point is the last
// refresh's, so each point's refresh follows from its place.
inline std::vector<std::vector<HistoryPoint>> historyAfter(QObject &page, int ticks)
{
    std::vector<std::vector<HistoryPoint>> lines;
    for (int i = 0; i < ticks; ++i)
        if (!QMetaObject::invokeMethod(&page, "refresh"))
            return lines;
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

} // namespace testsupport
