#include "GaugePage.h"
#include "HistoryGraph.h"
#include "RamPage.h"
#include "SystemTestSupport.h"
#include "TopProcessList.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>

using namespace testsupport;

namespace {

constexpr std::uint64_t GiB = 1ull << 30;
constexpr std::uint64_t MiB = 1ull << 20;

platform::MemInfo reading(std::uint64_t total, std::uint64_t avail, std::uint64_t swapTotal = 0,
                          std::uint64_t swapFree = 0)
{
    return {total, avail, swapTotal, swapFree, total != 0};
}

using Readings = std::deque<platform::MemInfo>;

struct RamWidgets
{
    QLabel *usage = nullptr;
    QLabel *free = nullptr;
    QLabel *swap = nullptr;
    QProgressBar *bar = nullptr;
};

RamWidgets widgetsOf(const RamPage &page)
{
    const auto lines = page.findChildren<QLabel *>(QStringLiteral("description"));
    if (lines.size() != 2)
        return {};
    return {page.findChild<QLabel *>(QStringLiteral("usageLabel")), lines.at(0), lines.at(1),
            page.findChild<QProgressBar *>()};
}

} // namespace

class TestRamPage : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void readingShown_data();
    void readingShown();
    void failedFirstReadingLeavesTheRestEmpty();
    void failedLaterReadingChangesOnlyTheFigure();
    void historyKeepsTheLastMinute_data();
    void historyKeepsTheLastMinute();
    void longFigureDoesNotWidenThePage();
};

void TestRamPage::defaults()
{
    RamPage page(scripted(Readings{reading(16 * GiB, 8 * GiB)}));
    auto *layout = qobject_cast<QVBoxLayout *>(page.layout());
    QCOMPARE(layout->count(), 7);

    const RamWidgets w = widgetsOf(page);
    QVERIFY(w.usage && w.free && w.swap && w.bar);
    QCOMPARE(layout->itemAt(1)->widget(), w.usage);
    QCOMPARE(layout->stretch(1), 1);
    QCOMPARE(layout->itemAt(2)->widget(), w.bar);
    QCOMPARE(layout->itemAt(3)->widget(), w.free);
    QCOMPARE(layout->itemAt(4)->widget(), w.swap);
    // The history graph goes below the free and swap lines.
    auto *graph = qobject_cast<HistoryGraph *>(layout->itemAt(5)->widget());
    QVERIFY(graph);
    QCOMPARE(layout->stretch(5), 0);
    QCOMPARE(graph->seriesCount(), 2);
    // The processes holding the most memory go last, measuring until the page is shown.
    auto *processes = qobject_cast<TopProcessList *>(layout->itemAt(6)->widget());
    QVERIFY(processes);
    QCOMPARE(layout->stretch(6), 0);
    QVERIFY(processes->ranking().rows.isEmpty());
    QCOMPARE(processes->findChild<QLabel *>(QStringLiteral("processNote"))->text(), QStringLiteral("Измерение…"));
    QCOMPARE(w.usage->alignment(), Qt::AlignCenter);
    QCOMPARE(w.free->alignment(), Qt::AlignCenter);
    QCOMPARE(w.swap->alignment(), Qt::AlignCenter);
    QCOMPARE(w.usage->styleSheet(), QStringLiteral("font-size:30pt; font-weight:600; color:#1f232b;"));
    verifyGaugeBar(*w.bar);

    // The constructor has already refreshed once.
    QCOMPARE(w.usage->text(), QStringLiteral("50% (8.00 ГБ из 16.00 ГБ)"));
}

void TestRamPage::readingShown_data()
{
    QTest::addColumn<platform::MemInfo>("info");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("free");
    QTest::addColumn<QString>("swap");
    QTest::addColumn<int>("barValue");

    QTest::newRow("16 GiB with 8 GiB available, no swap")
        << reading(16 * GiB, 8 * GiB) << QStringLiteral("50% (8.00 ГБ из 16.00 ГБ)")
        << QStringLiteral("Свободно: 8.00 ГБ") << QStringLiteral("Swap не настроен") << 50;
    QTest::newRow("99.9 % truncates to 99")
        << reading(1000 * MiB, MiB) << QStringLiteral("99% (0.98 ГБ из 0.98 ГБ)")
        << QStringLiteral("Свободно: 0.00 ГБ") << QStringLiteral("Swap не настроен") << 99;
    QTest::newRow("45.97 % truncates to 45")
        << reading(10000 * MiB, 5403 * MiB) << QStringLiteral("45% (4.49 ГБ из 9.77 ГБ)")
        << QStringLiteral("Свободно: 5.28 ГБ") << QStringLiteral("Swap не настроен") << 45;
    QTest::newRow("available equal to total")
        << reading(4 * GiB, 4 * GiB) << QStringLiteral("0% (0.00 ГБ из 4.00 ГБ)")
        << QStringLiteral("Свободно: 4.00 ГБ") << QStringLiteral("Swap не настроен") << 0;
    QTest::newRow("available above total")
        << reading(4 * GiB, 5 * GiB) << QStringLiteral("0% (0.00 ГБ из 4.00 ГБ)")
        << QStringLiteral("Свободно: 5.00 ГБ") << QStringLiteral("Swap не настроен") << 0;
    QTest::newRow("512 MiB in gigabytes")
        << reading(GiB, 512 * MiB) << QStringLiteral("50% (0.50 ГБ из 1.00 ГБ)")
        << QStringLiteral("Свободно: 0.50 ГБ") << QStringLiteral("Swap не настроен") << 50;
    QTest::newRow("swap partly used")
        << reading(16 * GiB, 12 * GiB, 2 * GiB, 1536 * MiB) << QStringLiteral("25% (4.00 ГБ из 16.00 ГБ)")
        << QStringLiteral("Свободно: 12.00 ГБ") << QStringLiteral("Swap: занято 0.50 ГБ из 2.00 ГБ") << 25;
    QTest::newRow("swap free 0: all of it used")
        << reading(16 * GiB, 12 * GiB, 2 * GiB, 0) << QStringLiteral("25% (4.00 ГБ из 16.00 ГБ)")
        << QStringLiteral("Свободно: 12.00 ГБ") << QStringLiteral("Swap: занято 2.00 ГБ из 2.00 ГБ") << 25;
    QTest::newRow("swap free above its size: none used")
        << reading(16 * GiB, 12 * GiB, 2 * GiB, 3 * GiB) << QStringLiteral("25% (4.00 ГБ из 16.00 ГБ)")
        << QStringLiteral("Свободно: 12.00 ГБ") << QStringLiteral("Swap: занято 0.00 ГБ из 2.00 ГБ") << 25;
}

void TestRamPage::readingShown()
{
    QFETCH(platform::MemInfo, info);
    QFETCH(QString, usage);
    QFETCH(QString, free);
    QFETCH(QString, swap);
    QFETCH(int, barValue);

    // Something else first, so each figure must be replaced by this reading.
    RamPage page(scripted(Readings{reading(32 * GiB, 31 * GiB, 8 * GiB, 8 * GiB), info}));
    tick(page);
    const RamWidgets w = widgetsOf(page);
    QCOMPARE(w.usage->text(), usage);
    QCOMPARE(w.free->text(), free);
    QCOMPARE(w.swap->text(), swap);
    QCOMPARE(w.bar->value(), barValue);
}

void TestRamPage::failedFirstReadingLeavesTheRestEmpty()
{
    RamPage page(scripted(Readings{platform::MemInfo{}, reading(16 * GiB, 8 * GiB)}));
    const RamWidgets w = widgetsOf(page);
    QCOMPARE(w.usage->text(), QStringLiteral("Данные недоступны"));
    QVERIFY(w.free->text().isEmpty());
    QVERIFY(w.swap->text().isEmpty());
    QVERIFY(w.bar->value() < w.bar->minimum());

    tick(page); // the next reading works
    QCOMPARE(w.usage->text(), QStringLiteral("50% (8.00 ГБ из 16.00 ГБ)"));
    QCOMPARE(w.bar->value(), 50);
}

void TestRamPage::failedLaterReadingChangesOnlyTheFigure()
{
    // A reading that claims validity with no memory is as unusable as a failed one.
    const platform::MemInfo zeroTotal{0, 0, GiB, GiB, true};
    RamPage page(scripted(Readings{reading(16 * GiB, 12 * GiB, 2 * GiB, GiB), platform::MemInfo{}, zeroTotal}));
    const RamWidgets w = widgetsOf(page);
    for (int failed = 0; failed < 2; ++failed) {
        tick(page);
        QCOMPARE(w.usage->text(), QStringLiteral("Данные недоступны"));
        QCOMPARE(w.free->text(), QStringLiteral("Свободно: 12.00 ГБ"));
        QCOMPARE(w.swap->text(), QStringLiteral("Swap: занято 1.00 ГБ из 2.00 ГБ"));
        QCOMPARE(w.bar->value(), 25);
    }
}

void TestRamPage::historyKeepsTheLastMinute_data()
{
    // The constructor reads once, then every tick: thirty readings two
    // seconds apart are the minute the graph shows.
    addHistoryRows(0, 30);
}

// Readings whose use climbs by one gibibyte of 100 each time, swap by half
// as much, so every point tells which reading it came from.
void TestRamPage::historyKeepsTheLastMinute()
{
    QFETCH(int, ticks);
    QFETCH(int, kept);
    Readings readings;
    for (int i = 0; i <= ticks; ++i)
        readings.push_back(reading(100 * GiB, (100 - i % 100) * GiB, 10 * GiB, (10 * GiB) - (i * GiB / 20)));
    RamPage page(scripted(readings));
    const std::vector<std::vector<HistoryPoint>> lines = historyAfter(page, ticks);
    QCOMPARE(int(lines.size()), 2);
    const std::vector<HistoryPoint> &memory = lines[0];
    const std::vector<HistoryPoint> &swap = lines[1];
    QCOMPARE(int(memory.size()), kept);
    QCOMPARE(int(swap.size()), kept);
    for (int k = 0; k < kept; ++k) {
        const int i = memory[std::size_t(k)].refresh;
        QCOMPARE(memory[std::size_t(k)].value, double(i));
        QCOMPARE(swap[std::size_t(k)].value, double(i * GiB / 20) * 100.0 / double(10 * GiB));
    }
}

// A reading whose figure is far wider than a page of the 820-pixel window
// does not raise the page's minimum width; the figure is drawn smaller.
void TestRamPage::longFigureDoesNotWidenThePage()
{
    RamPage page(scripted(Readings{reading(16 * GiB, 8 * GiB), reading(999999 * GiB, GiB)}));
    const int before = page.minimumSizeHint().width();
    tick(page);
    QCOMPARE(widgetsOf(page).usage->text(), QStringLiteral("99% (999998.00 ГБ из 999999.00 ГБ)"));
    QCOMPARE(page.minimumSizeHint().width(), before);
    QVERIFY2(before <= 820 - 212, qPrintable(QString::number(before)));
}

QTEST_MAIN(TestRamPage)
#include "tst_rampage.moc"
