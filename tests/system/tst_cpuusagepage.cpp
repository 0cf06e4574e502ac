#include "CpuUsagePage.h"
#include "GaugePage.h"
#include "HistoryGraph.h"
#include "ProcessorBars.h"
#include "SystemTestSupport.h"
#include "TopProcessList.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>

using namespace testsupport;

namespace {

using Samples = std::deque<platform::CpuTimes>;

struct CpuWidgets
{
    QLabel *value = nullptr;
    QLabel *description = nullptr;
    QProgressBar *bar = nullptr;
};

CpuWidgets widgetsOf(const CpuUsagePage &page)
{
    return {page.findChild<QLabel *>(QStringLiteral("valueLabel")),
            page.findChild<QLabel *>(QStringLiteral("description")),
            page.findChild<QProgressBar *>()};
}

} // namespace

class TestCpuUsagePage : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void loadShown_data();
    void loadShown();
    void firstTickMeasuresFromConstruction();
    void failedSampleGivesTwoZeroTicks();
    void failedBaselineGivesZeroFirstTick();
    void historyKeepsTheLastMinute_data();
    void historyKeepsTheLastMinute();
    void processorBars_data();
    void processorBars();
};

void TestCpuUsagePage::defaults()
{
    CpuUsagePage page(scripted(Samples{{100, 1000}}));
    auto *layout = qobject_cast<QVBoxLayout *>(page.layout());
    QCOMPARE(layout->count(), 7);

    const CpuWidgets w = widgetsOf(page);
    QVERIFY(w.value && w.description && w.bar);
    QCOMPARE(layout->itemAt(1)->widget(), w.value);
    QCOMPARE(layout->stretch(1), 1);
    QCOMPARE(layout->itemAt(2)->widget(), w.bar);
    QCOMPARE(layout->itemAt(3)->widget(), w.description);
    // The history graph and the processors' bars go below the figure, bar and line.
    auto *graph = qobject_cast<HistoryGraph *>(layout->itemAt(4)->widget());
    auto *bars = qobject_cast<ProcessorBars *>(layout->itemAt(5)->widget());
    QVERIFY(graph && bars);
    QCOMPARE(graph->seriesCount(), 1);
    QVERIFY(graph->values(0).empty());
    QVERIFY(bars->values().empty()); // no processor samples given
    // Then the busiest processes, measuring until the page is shown.
    auto *processes = qobject_cast<TopProcessList *>(layout->itemAt(6)->widget());
    QVERIFY(processes);
    QVERIFY(processes->ranking().rows.isEmpty());
    QCOMPARE(processes->findChild<QLabel *>(QStringLiteral("processNote"))->text(), QStringLiteral("Измерение…"));

    // Until the first tick: a dash, an empty bar, no description.
    QCOMPARE(w.value->text(), QStringLiteral("—"));
    QCOMPARE(w.value->alignment(), Qt::AlignCenter);
    QCOMPARE(w.value->styleSheet(), QStringLiteral("font-size:34pt; font-weight:600; color:#1f232b;"));
    QVERIFY(w.description->text().isEmpty());
    QCOMPARE(w.description->alignment(), Qt::AlignCenter);
    QVERIFY(w.bar->value() < w.bar->minimum());

    verifyGaugeBar(*w.bar);
}

void TestCpuUsagePage::loadShown_data()
{
    QTest::addColumn<platform::CpuTimes>("baseline");
    QTest::addColumn<platform::CpuTimes>("sample");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("barValue");
    // Loads over 10 000 or 100 000 ticks of processor time.
    QTest::newRow("99.96 shows 100.0 and a full bar")
        << platform::CpuTimes{500, 10'000} << platform::CpuTimes{504, 20'000} << QStringLiteral("100.0%") << 100;
    QTest::newRow("12.449 shows 12.4, bar 12")
        << platform::CpuTimes{0, 100'000} << platform::CpuTimes{87'551, 200'000} << QStringLiteral("12.4%") << 12;
    QTest::newRow("12.5 shows 12.5, bar rounds up to 13")
        << platform::CpuTimes{0, 1'000} << platform::CpuTimes{875, 2'000} << QStringLiteral("12.5%") << 13;
    QTest::newRow("equal totals show 0.0")
        << platform::CpuTimes{700, 9'000} << platform::CpuTimes{700, 9'000} << QStringLiteral("0.0%") << 0;
    QTest::newRow("idle above elapsed shows the negative figure, bar 0")
        << platform::CpuTimes{0, 1'000} << platform::CpuTimes{1'500, 2'000} << QStringLiteral("-50.0%") << 0;
}

void TestCpuUsagePage::loadShown()
{
    QFETCH(platform::CpuTimes, baseline);
    QFETCH(platform::CpuTimes, sample);
    QFETCH(QString, text);
    QFETCH(int, barValue);

    CpuUsagePage page(scripted(Samples{baseline, sample}));
    tick(page);
    const CpuWidgets w = widgetsOf(page);
    QCOMPARE(w.value->text(), text);
    QCOMPARE(w.bar->value(), barValue);
    QCOMPARE(w.description->text(), QStringLiteral("Обновляется каждую секунду"));
}

// The page's own timer, not a direct call: the first tick compares with the
// sample taken while the page was built.
void TestCpuUsagePage::firstTickMeasuresFromConstruction()
{
    CpuUsagePage page(scripted(Samples{{100, 1000}, {160, 1100}}));
    const CpuWidgets w = widgetsOf(page);
    QCOMPARE(w.value->text(), QStringLiteral("—"));
    QTRY_COMPARE_WITH_TIMEOUT(w.value->text(), QStringLiteral("40.0%"), 3000);
    QCOMPARE(w.bar->value(), 40);
    QCOMPARE(w.description->text(), QStringLiteral("Обновляется каждую секунду"));
}

void TestCpuUsagePage::failedSampleGivesTwoZeroTicks()
{
    CpuUsagePage page(scripted(Samples{{100, 1000}, {150, 1100}, {0, 0}, {300, 1300}, {350, 1400}}));
    const CpuWidgets w = widgetsOf(page);

    tick(page);
    QCOMPARE(w.value->text(), QStringLiteral("50.0%"));
    QCOMPARE(w.bar->value(), 50);

    tick(page); // the failed sample
    QCOMPARE(w.value->text(), QStringLiteral("0.0%"));
    QCOMPARE(w.bar->value(), 0);

    tick(page); // good again, but nothing to compare with
    QCOMPARE(w.value->text(), QStringLiteral("0.0%"));
    QCOMPARE(w.bar->value(), 0);

    tick(page);
    QCOMPARE(w.value->text(), QStringLiteral("50.0%"));
    QCOMPARE(w.bar->value(), 50);
}

void TestCpuUsagePage::failedBaselineGivesZeroFirstTick()
{
    CpuUsagePage page(scripted(Samples{{0, 0}, {150, 1100}, {200, 1200}}));
    const CpuWidgets w = widgetsOf(page);
    tick(page);
    QCOMPARE(w.value->text(), QStringLiteral("0.0%"));
    tick(page);
    QCOMPARE(w.value->text(), QStringLiteral("50.0%"));
}

void TestCpuUsagePage::historyKeepsTheLastMinute_data()
{
    // The first sample is the baseline; every tick then adds a point, one a
    // second.
    addHistoryRows(1, 60);
}

// Tick i reports a load of i % 100 percent (of 1000 ticks of time), so each
// point of the graph tells which tick it came from.
void TestCpuUsagePage::historyKeepsTheLastMinute()
{
    QFETCH(int, ticks);
    QFETCH(int, kept);
    Samples samples{{0, 1000}};
    std::uint64_t idle = 0;
    for (int i = 1; i <= ticks; ++i) {
        idle += 1000 - 10 * std::uint64_t(i % 100);
        samples.push_back({idle, 1000 + 1000 * std::uint64_t(i)});
    }
    CpuUsagePage page(scripted(samples));
    const std::vector<std::vector<HistoryPoint>> lines = historyAfter(page, ticks);
    QCOMPARE(int(lines.size()), 1);
    QCOMPARE(int(lines[0].size()), kept);
    for (const HistoryPoint &point : lines[0])
        QCOMPARE(qRound(point.value), point.refresh % 100);
    // A screen reader hears the latest point.
    QCOMPARE(page.findChild<HistoryGraph *>()->accessibleDescription(),
             QStringLiteral("Загрузка CPU сейчас %1%").arg(ticks % 100));
}

using ProcessorSamples = std::deque<std::vector<platform::CpuTimes>>;
Q_DECLARE_METATYPE(ProcessorSamples)
Q_DECLARE_METATYPE(std::vector<int>)

void TestCpuUsagePage::processorBars_data()
{
    QTest::addColumn<ProcessorSamples>("samples");
    QTest::addColumn<std::vector<int>>("bars");
    QTest::newRow("four processors, each its own load")
        << ProcessorSamples{{{0, 100}, {0, 100}, {0, 100}, {0, 100}},
                            {{100, 200}, {75, 200}, {50, 200}, {1, 200}}}
        << std::vector<int>{0, 25, 50, 99};
    QTest::newRow("one processor's failed sample shows 0 for it alone")
        << ProcessorSamples{{{0, 100}, {0, 100}}, {{0, 0}, {20, 200}}} << std::vector<int>{0, 80};
    QTest::newRow("a processor gone offline: no previous sample for any")
        << ProcessorSamples{{{0, 100}, {0, 100}, {0, 100}}, {{10, 200}, {10, 200}}} << std::vector<int>{0, 0};
    QTest::newRow("no per-processor times: no bars") << ProcessorSamples{{}, {}} << std::vector<int>{};
}

// The bars take each processor's load from the same tick as the figure.
void TestCpuUsagePage::processorBars()
{
    QFETCH(ProcessorSamples, samples);
    QFETCH(std::vector<int>, bars);
    CpuUsagePage page(scripted(Samples{{0, 1000}, {500, 2000}}), scripted(samples));
    auto *widget = page.findChild<ProcessorBars *>();
    QCOMPARE(widget->values(), std::vector<int>(samples.front().size(), 0));
    tick(page);
    QCOMPARE(widgetsOf(page).value->text(), QStringLiteral("50.0%"));
    QCOMPARE(widget->values(), bars);
}

QTEST_MAIN(TestCpuUsagePage)
#include "tst_cpuusagepage.moc"
