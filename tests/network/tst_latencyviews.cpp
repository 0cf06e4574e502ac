#include "HopTableModel.h"
#include "LatencyGraph.h"
#include "OutputFixture.h"
#include "TraceHops.h"

#include <QFont>
#include <QSignalSpy>
#include <QTest>

using Latencies = std::vector<std::optional<double>>;

class TestLatencyViews : public QObject
{
    Q_OBJECT

private slots:
    void hopRowsFollowTheTrace();
    void hopBeingPrintedFillsItsRowInPlace();
    void graphBreaksAtLostReplies_data();
    void graphBreaksAtLostReplies();
    void graphScalesToTheHighestReply();
};

void TestLatencyViews::hopRowsFollowTheTrace()
{
    HopTableModel model;
    QCOMPARE(model.columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"№", "Узел", "Адрес", "1", "2", "3"}));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const auto text = [&model](int row, int column) { return model.index(row, column).data().toString(); };

    // tracepath prints the first hop twice: the second line fills the row in place.
    const QStringList lines = outputFixture(QStringLiteral("tracepath-silent-hop.txt")).split(u'\n');
    TraceHopReader reader;
    const auto feedLine = [&](int i) {
        reader.feed(lines.at(i) + u'\n');
        model.setHops(reader.hops());
    };
    feedLine(0); // this machine, not a hop
    QCOMPARE(model.rowCount(), 0);
    feedLine(1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(text(0, 0), "1");
    QCOMPARE(text(0, 1), "gw.office.test");
    QCOMPARE(text(0, 3), "0.092 мс");
    QCOMPARE(text(0, 4), "");
    feedLine(2);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(text(0, 4), "0.055 мс");

    feedLine(3);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(text(1, 1), "нет ответа");
    QCOMPARE(text(1, 3), "*");
    QVERIFY(!model.index(1, 1).data(HopTableModel::ReachedRole).toBool());
    for (int i = 4; i < lines.size(); ++i)
        feedLine(i);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(inserted.size(), 4);
    QCOMPARE(changed.size(), 1); // the later hops arrived whole
    QCOMPARE(text(3, 1), "www.site.test");
    QVERIFY(model.index(3, 1).data(HopTableModel::ReachedRole).toBool());
    QVERIFY(model.index(3, 1).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model.index(2, 1).data(HopTableModel::ReachedRole).toBool());

    // A new trace starts from an empty table.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
}

void TestLatencyViews::hopBeingPrintedFillsItsRowInPlace()
{
    HopTableModel model;
    TraceHopReader reader;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const auto feed = [&](const QString &text) {
        reader.feed(text);
        model.setHops(reader.hopsSoFar());
    };
    const auto text = [&model](int column) { return model.index(0, column).data().toString(); };

    feed(QStringLiteral("Трассировка маршрута к 10.91.9.9 с максимальным числом прыжков 30\r\n\r\n  1     *"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(text(1), ""); // two probes still to come
    QCOMPARE(text(3), "*");
    feed(QStringLiteral("        *        *     Превышен интервал ожидания для запроса."));
    QCOMPARE(text(5), "*");
    QCOMPARE(text(1), "");
    feed(QStringLiteral("\r\n"));
    QCOMPARE(text(1), "нет ответа");
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(changed.size(), 2);
}

void TestLatencyViews::graphBreaksAtLostReplies_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<Latencies>("latencies");
    QTest::addColumn<QList<int>>("runs"); // points of each line, left to right
    QTest::addColumn<int>("lost");

    QTest::newRow("no reply yet") << 10 << Latencies{} << QList<int>{} << 0;
    QTest::newRow("all replies, one line") << 10 << Latencies{1.0, 2.0, 1.5} << QList<int>{3} << 0;
    QTest::newRow("a lost reply splits the line")
        << 10 << Latencies{1.0, 2.0, std::nullopt, 3.0, std::nullopt, std::nullopt, 4.0} << QList<int>{2, 1, 1} << 3;
    QTest::newRow("all lost, no line") << 10 << Latencies{std::nullopt, std::nullopt} << QList<int>{} << 2;
    QTest::newRow("only the last points are shown")
        << 4 << Latencies{std::nullopt, std::nullopt, 1.0, 1.0, std::nullopt, 2.0} << QList<int>{2, 1} << 1;
}

void TestLatencyViews::graphBreaksAtLostReplies()
{
    QFETCH(int, points);
    QFETCH(Latencies, latencies);
    QFETCH(QList<int>, runs);
    QFETCH(int, lost);

    LatencyGraph graph(points);
    graph.resize(400, 120);
    graph.setLatencies(latencies);
    const std::vector<QPolygonF> segments = graph.segments();
    QList<int> sizes;
    for (const QPolygonF &run : segments)
        sizes << static_cast<int>(run.size());
    QCOMPARE(sizes, runs);
    const std::vector<qreal> marks = graph.lostMarks();
    QCOMPARE(static_cast<int>(marks.size()), lost);

    // Left to right in request order: every lost mark lies between the runs around it.
    std::vector<qreal> xs;
    for (const QPolygonF &run : segments) {
        for (const QPointF &p : run)
            xs.push_back(p.x());
    }
    xs.insert(xs.end(), marks.begin(), marks.end());
    std::sort(xs.begin(), xs.end());
    QVERIFY(std::adjacent_find(xs.begin(), xs.end()) == xs.end()); // no two requests in one place
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const qreal gapFrom = segments[i - 1].back().x();
        const qreal gapTo = segments[i].front().x();
        QVERIFY(std::any_of(marks.begin(), marks.end(), [&](qreal x) { return x > gapFrom && x < gapTo; }));
    }
    // The newest request sits at the right edge, however many there are.
    if (!xs.empty()) {
        const qreal newest = latencies.back() ? segments.back().back().x() : marks.back();
        QCOMPARE(newest, xs.back());
        QVERIFY(xs.back() > graph.width() - 20);
    }
}

void TestLatencyViews::graphScalesToTheHighestReply()
{
    LatencyGraph graph(10);
    graph.resize(400, 120);
    graph.setLatencies({0.03, 0.05});
    QCOMPARE(graph.scaleTop(), 0.1);
    graph.setLatencies({12.0, 37.0, std::nullopt, 3.0});
    QCOMPARE(graph.scaleTop(), 50.0);
    const QPolygonF first = graph.segments().front();
    const QPolygonF second = graph.segments().back();
    QVERIFY(first.at(1).y() < first.at(0).y()); // 37 ms above 12 ms
    QVERIFY(second.at(0).y() > first.at(0).y()); // 3 ms lowest
    graph.setLatencies({200.0});
    QCOMPARE(graph.scaleTop(), 200.0);
}

QTEST_MAIN(TestLatencyViews)
#include "tst_latencyviews.moc"
