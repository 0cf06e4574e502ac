#include "CpuLoad.h"
#include "DiskUsage.h"
#include "MemoryStatus.h"
#include "SampleHistory.h"
#include "SystemText.h"
#include "SystemTestSupport.h"

#include <QTest>

#include <limits>

namespace {
constexpr std::uint64_t GiB = 1ull << 30;
}

class TestSystemLogic : public QObject
{
    Q_OBJECT

private slots:
    void cpuLoad_data();
    void cpuLoad();
    void commitFigures_data();
    void commitFigures();
    void uptime_data();
    void uptime();
    void byteTexts_data();
    void byteTexts();
    void fillPercentage_data();
    void fillPercentage();
    void diskUsage_data();
    void diskUsage();
    void processorLoads_data();
    void processorLoads();
    void sampleHistory_data();
    void sampleHistory();
    void percentOf_data();
    void percentOf();
};

void TestSystemLogic::cpuLoad_data()
{
    QTest::addColumn<platform::CpuTimes>("previous");
    QTest::addColumn<platform::CpuTimes>("current");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("barValue");
    QTest::newRow("quarter busy") << platform::CpuTimes{1000, 4000} << platform::CpuTimes{1750, 5000} << 25.0 << 25;
    QTest::newRow("all idle") << platform::CpuTimes{1000, 4000} << platform::CpuTimes{2000, 5000} << 0.0 << 0;
    QTest::newRow("all busy") << platform::CpuTimes{1000, 4000} << platform::CpuTimes{1000, 5000} << 100.0 << 100;
    QTest::newRow("no previous sample") << platform::CpuTimes{0, 0} << platform::CpuTimes{100, 5000} << 0.0 << 0;
    QTest::newRow("failed current sample") << platform::CpuTimes{1000, 4000} << platform::CpuTimes{0, 0} << 0.0 << 0;
    QTest::newRow("equal totals") << platform::CpuTimes{1000, 4000} << platform::CpuTimes{1000, 4000} << 0.0 << 0;
    QTest::newRow("total went backwards") << platform::CpuTimes{1000, 4000} << platform::CpuTimes{900, 3000} << 0.0 << 0;
    // More idle than elapsed time cannot be real, but the figure is shown
    // as computed; only the bar is clamped.
    QTest::newRow("idle above elapsed: figure negative, bar 0")
        << platform::CpuTimes{1000, 4000} << platform::CpuTimes{1300, 4200} << -50.0 << 0;
    QTest::newRow("idle went backwards counts as fully busy")
        << platform::CpuTimes{1000, 4000} << platform::CpuTimes{990, 5000} << 100.0 << 100;
    QTest::newRow("near the top of the counter")
        << platform::CpuTimes{std::numeric_limits<std::uint64_t>::max() - 2000,
                              std::numeric_limits<std::uint64_t>::max() - 1000}
        << platform::CpuTimes{std::numeric_limits<std::uint64_t>::max() - 1500,
                              std::numeric_limits<std::uint64_t>::max()}
        << 50.0 << 50;
}

void TestSystemLogic::cpuLoad()
{
    QFETCH(platform::CpuTimes, previous);
    QFETCH(platform::CpuTimes, current);
    QFETCH(double, percent);
    QFETCH(int, barValue);
    const CpuLoad load = computeCpuLoad(previous, current);
    QCOMPARE(load.percent, percent);
    QCOMPARE(load.barValue, barValue);
}

void TestSystemLogic::commitFigures_data()
{
    QTest::addColumn<std::uint64_t>("totalPhys");
    QTest::addColumn<std::uint64_t>("availPhys");
    QTest::addColumn<std::uint64_t>("totalPageFile");
    QTest::addColumn<std::uint64_t>("availPageFile");
    QTest::addColumn<platform::MemInfo>("expected");
    QTest::newRow("swap is the commit above physical memory")
        << 16 * GiB << 8 * GiB << 20 * GiB << 11 * GiB << platform::MemInfo{16 * GiB, 8 * GiB, 4 * GiB, 3 * GiB, true};
    QTest::newRow("commit limit equal to physical: no swap")
        << 16 * GiB << 8 * GiB << 16 * GiB << 8 * GiB << platform::MemInfo{16 * GiB, 8 * GiB, 0, 0, true};
    QTest::newRow("commit limit below physical: no swap, no wrap")
        << 16 * GiB << 8 * GiB << 15 * GiB << 9 * GiB << platform::MemInfo{16 * GiB, 8 * GiB, 0, GiB, true};
    QTest::newRow("available commit below available physical: swap free 0")
        << 16 * GiB << 8 * GiB << 20 * GiB << 7 * GiB << platform::MemInfo{16 * GiB, 8 * GiB, 4 * GiB, 0, true};
    QTest::newRow("no physical memory is invalid")
        << std::uint64_t(0) << std::uint64_t(0) << 4 * GiB << 2 * GiB << platform::MemInfo{0, 0, 4 * GiB, 2 * GiB, false};
}

void TestSystemLogic::commitFigures()
{
    QFETCH(std::uint64_t, totalPhys);
    QFETCH(std::uint64_t, availPhys);
    QFETCH(std::uint64_t, totalPageFile);
    QFETCH(std::uint64_t, availPageFile);
    QFETCH(platform::MemInfo, expected);
    QCOMPARE(platform::memInfoFromCommitFigures(totalPhys, availPhys, totalPageFile, availPageFile), expected);
}

void TestSystemLogic::uptime_data()
{
    QTest::addColumn<quint64>("milliseconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("just booted") << quint64(0) << QStringLiteral("0 д 0 ч 0 мин");
    QTest::newRow("59 seconds drop") << quint64(59'999) << QStringLiteral("0 д 0 ч 0 мин");
    QTest::newRow("one minute") << quint64(60'000) << QStringLiteral("0 д 0 ч 1 мин");
    QTest::newRow("3 h 7 min 59 s shows days as 0") << quint64((3 * 3600 + 7 * 60 + 59) * 1000ull)
                                                    << QStringLiteral("0 д 3 ч 7 мин");
    QTest::newRow("exactly one day") << quint64(86'400'000) << QStringLiteral("1 д 0 ч 0 мин");
    QTest::newRow("one minute short of two days") << quint64((2 * 86400 - 60) * 1000ull)
                                                  << QStringLiteral("1 д 23 ч 59 мин");
    QTest::newRow("years of uptime, no field width") << quint64(1000ull * 86400 * 1000 + 5 * 3600 * 1000)
                                                     << QStringLiteral("1000 д 5 ч 0 мин");
}

void TestSystemLogic::uptime()
{
    QFETCH(quint64, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(SystemText::uptime(milliseconds), text);
}

void TestSystemLogic::byteTexts_data()
{
    constexpr qint64 MiB = qint64(1) << 20;
    constexpr qint64 GiB = qint64(1) << 30;
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("disk");
    QTest::newRow("nothing") << qint64(0) << QStringLiteral("0.00 ГБ") << QStringLiteral("—");
    QTest::newRow("half a gigabyte") << 512 * MiB << QStringLiteral("0.50 ГБ") << QStringLiteral("512.0 МБ");
    QTest::newRow("one byte short of 1 GiB stays in megabytes") << GiB - 1 << QStringLiteral("1.00 ГБ")
                                                                << QStringLiteral("1024.0 МБ");
    QTest::newRow("exactly 1 GiB") << GiB << QStringLiteral("1.00 ГБ") << QStringLiteral("1.00 ГБ");
    QTest::newRow("two decimals, rounded") << GiB + 3 * GiB / 400 << QStringLiteral("1.01 ГБ") << QStringLiteral("1.01 ГБ");
    QTest::newRow("terabytes stay gigabytes") << 4096 * GiB << QStringLiteral("4096.00 ГБ")
                                              << QStringLiteral("4096.00 ГБ");
}

void TestSystemLogic::byteTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, memory);
    QFETCH(QString, disk);
    QCOMPARE(SystemText::memoryBytes(static_cast<quint64>(bytes)), memory);
    QCOMPARE(SystemText::diskBytes(bytes), disk);
}

void TestSystemLogic::fillPercentage_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<int>("percent");
    QTest::newRow("quarter") << qint64(400) << qint64(100) << 25;
    QTest::newRow("truncated, not rounded") << qint64(1000) << qint64(999) << 99;
    QTest::newRow("full") << qint64(1000) << qint64(1000) << 100;
    QTest::newRow("more used than total") << qint64(1000) << qint64(2000) << 100;
    QTest::newRow("negative used") << qint64(1000) << qint64(-5) << 0;
    QTest::newRow("no size") << qint64(0) << qint64(10) << 0;
    QTest::newRow("near the limit of qint64") << std::numeric_limits<qint64>::max()
                                              << std::numeric_limits<qint64>::max() / 2 << 50;
}

void TestSystemLogic::fillPercentage()
{
    QFETCH(qint64, total);
    QFETCH(qint64, used);
    QFETCH(int, percent);
    QCOMPARE(SystemText::fillPercentage(total, used), percent);
}

Q_DECLARE_METATYPE(DiskUsage)

void TestSystemLogic::diskUsage_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<DiskUsage>("expected");
    QTest::newRow("no reserve: as total less available")
        << 500 * qint64(GiB) << 123 * qint64(GiB) << 123 * qint64(GiB) << DiskUsage{377 * qint64(GiB), 123 * qint64(GiB), 75};
    // 250 GiB disk, 16 GiB in files, 5 % kept for the superuser: the
    // reserve was counted as used before.
    QTest::newRow("5 % reserve is not used space")
        << 250 * qint64(GiB) << 234 * qint64(GiB) << 221 * qint64(GiB) + qint64(GiB) / 2
        << DiskUsage{16 * qint64(GiB), 221 * qint64(GiB) + qint64(GiB) / 2, 6};
    QTest::newRow("half reserved, nothing written")
        << qint64(1000) << qint64(1000) << qint64(500) << DiskUsage{0, 500, 0};
    QTest::newRow("reserve partly eaten by the superuser: user has nothing")
        << qint64(1000) << qint64(300) << qint64(0) << DiskUsage{700, 0, 70};
    QTest::newRow("truncated, not rounded") << qint64(1000) << qint64(1) << qint64(1) << DiskUsage{999, 1, 99};
    QTest::newRow("full") << qint64(1000) << qint64(0) << qint64(0) << DiskUsage{1000, 0, 100};
    QTest::newRow("free above total") << qint64(1000) << qint64(2000) << qint64(2000) << DiskUsage{0, 2000, 0};
    QTest::newRow("no size") << qint64(0) << qint64(0) << qint64(0) << DiskUsage{0, 0, 0};
    QTest::newRow("sizes unknown (-1)") << qint64(-1) << qint64(-1) << qint64(-1) << DiskUsage{0, -1, 0};
    // Nonsense sizes give what they always gave: total less free.
    QTest::newRow("negative sizes") << qint64(-1) << qint64(-5) << qint64(-5) << DiskUsage{4, -5, 0};
    QTest::newRow("negative free under the largest total does not overflow")
        << std::numeric_limits<qint64>::max() << qint64(-5) << qint64(-5)
        << DiskUsage{std::numeric_limits<qint64>::max(), -5, 100};
    QTest::newRow("near the limit of qint64")
        << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() / 2 << qint64(0)
        << DiskUsage{std::numeric_limits<qint64>::max() - std::numeric_limits<qint64>::max() / 2, 0, 50};
}

void TestSystemLogic::diskUsage()
{
    QFETCH(qint64, total);
    QFETCH(qint64, free);
    QFETCH(qint64, available);
    QFETCH(DiskUsage, expected);
    const DiskUsage usage = ::diskUsage(total, free, available);
    QCOMPARE(usage.used, expected.used);
    QCOMPARE(usage.available, expected.available);
    QCOMPARE(usage.percent, expected.percent);
}

using Times = std::vector<platform::CpuTimes>;
Q_DECLARE_METATYPE(Times)
Q_DECLARE_METATYPE(std::vector<double>)

void TestSystemLogic::processorLoads_data()
{
    QTest::addColumn<Times>("previous");
    QTest::addColumn<Times>("current");
    QTest::addColumn<std::vector<double>>("percents");
    QTest::newRow("each processor by itself")
        << Times{{0, 1000}, {0, 1000}} << Times{{250, 2000}, {1000, 2000}} << std::vector<double>{75.0, 0.0};
    QTest::newRow("first sample: nothing to compare with")
        << Times{} << Times{{250, 2000}, {1000, 2000}} << std::vector<double>{0.0, 0.0};
    QTest::newRow("one processor failed") << Times{{0, 1000}, {0, 1000}} << Times{{0, 0}, {500, 2000}}
                                          << std::vector<double>{0.0, 50.0};
    QTest::newRow("a processor came online") << Times{{0, 1000}} << Times{{500, 2000}, {10, 20}}
                                             << std::vector<double>{0.0, 0.0};
    QTest::newRow("no processors now") << Times{{0, 1000}} << Times{} << std::vector<double>{};
}

void TestSystemLogic::processorLoads()
{
    QFETCH(Times, previous);
    QFETCH(Times, current);
    QFETCH(std::vector<double>, percents);
    std::vector<double> shown;
    for (const CpuLoad &load : computeProcessorLoads(previous, current))
        shown.push_back(load.percent);
    QCOMPARE(shown, percents);
}

void TestSystemLogic::sampleHistory_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("added");
    QTest::addColumn<std::vector<double>>("kept");
    QTest::newRow("empty") << 3 << 0 << std::vector<double>{};
    QTest::newRow("filling, oldest first") << 3 << 2 << std::vector<double>{1, 2};
    QTest::newRow("exactly full") << 3 << 3 << std::vector<double>{1, 2, 3};
    QTest::newRow("one past full drops the first") << 3 << 4 << std::vector<double>{2, 3, 4};
    QTest::newRow("wrapped around more than once") << 3 << 8 << std::vector<double>{6, 7, 8};
    QTest::newRow("capacity one keeps the newest") << 1 << 5 << std::vector<double>{5};
    QTest::newRow("capacity zero keeps nothing") << 0 << 5 << std::vector<double>{};
}

void TestSystemLogic::sampleHistory()
{
    QFETCH(int, capacity);
    QFETCH(int, added);
    QFETCH(std::vector<double>, kept);
    SampleHistory history(static_cast<std::size_t>(capacity));
    for (int i = 1; i <= added; ++i)
        history.add(i);
    QCOMPARE(history.values(), kept);
    QCOMPARE(history.size(), kept.size());
    QCOMPARE(history.capacity(), std::size_t(capacity));
}

void TestSystemLogic::percentOf_data()
{
    QTest::addColumn<quint64>("part");
    QTest::addColumn<quint64>("whole");
    QTest::addColumn<double>("percent");
    QTest::newRow("quarter, with its fraction") << quint64(1) << quint64(8) << 12.5;
    QTest::newRow("nothing of nothing") << quint64(0) << quint64(0) << 0.0;
    QTest::newRow("something of nothing") << quint64(5) << quint64(0) << 0.0;
    QTest::newRow("more than whole") << quint64(5) << quint64(4) << 100.0;
    QTest::newRow("64-bit sizes") << std::numeric_limits<quint64>::max() / 2 << std::numeric_limits<quint64>::max()
                                  << 50.0;
}

void TestSystemLogic::percentOf()
{
    QFETCH(quint64, part);
    QFETCH(quint64, whole);
    QFETCH(double, percent);
    QCOMPARE(::percentOf(part, whole), percent);
}

QTEST_GUILESS_MAIN(TestSystemLogic)
#include "tst_systemlogic.moc"
