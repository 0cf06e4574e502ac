#include "CpuLoad.h"
#include "DiskUsage.h"
#include "MemoryStatus.h"
#include "ProcessRanking.h"
#include "SampleHistory.h"
#include "SystemText.h"
#include "SystemTestSupport.h"

#include <QTest>

#include <limits>

namespace {
constexpr std::uint64_t GiB = 1ull << 30;
constexpr std::uint64_t MiB = 1ull << 20;
// A second in the 100-nanosecond units of process readings.
constexpr std::uint64_t kSecond = 10'000'000;

platform::ProcessSnapshot snapshot(std::uint64_t takenAt, std::vector<platform::ProcessSample> processes)
{
    return {takenAt, std::move(processes)};
}

// A process that has used `cpu` of processor time and holds `resident` bytes.
platform::ProcessSample process(quint32 pid, const char *name, std::uint64_t cpu, std::uint64_t resident = 0,
                                std::uint64_t start = 1000)
{
    return {pid, start, name, cpu, resident};
}

using ProcessRanking::Ranking;
using ProcessRanking::Row;

Ranking note(const QString &text)
{
    return {{}, text};
}
} // namespace

Q_DECLARE_METATYPE(platform::ProcessSnapshot)
Q_DECLARE_METATYPE(ProcessRanking::Ranking)

namespace QTest {
template<>
inline char *toString(const ProcessRanking::Ranking &r)
{
    QStringList rows;
    for (const ProcessRanking::Row &row : r.rows)
        rows << QStringLiteral("%1 %2 %3").arg(row.pid).arg(row.name, row.value);
    return qstrdup(QStringLiteral("[%1] note \"%2\"").arg(rows.join(QStringLiteral("; ")), r.note).toUtf8());
}
} // namespace QTest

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
    void busiestProcesses_data();
    void busiestProcesses();
    void largestProcesses_data();
    void largestProcesses();
    void processNames_data();
    void processNames();
    void processShares_data();
    void processShares();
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

void TestSystemLogic::busiestProcesses_data()
{
    QTest::addColumn<platform::ProcessSnapshot>("previous");
    QTest::addColumn<platform::ProcessSnapshot>("current");
    QTest::addColumn<int>("processors");
    QTest::addColumn<Ranking>("expected");
    const std::uint64_t t0 = 50 * kSecond, t1 = t0 + kSecond;
    const QString measuring = ProcessRanking::measuringNote();

    // Over one second of two cores: a whole core is half the machine.
    QTest::newRow("two cores, shares of the whole machine")
        << snapshot(t0, {process(1, "init", 0), process(7, "build", 4 * kSecond), process(9, "editor", kSecond)})
        << snapshot(t1, {process(1, "init", 0), process(7, "build", 5 * kSecond), process(9, "editor", kSecond + kSecond / 4)})
        << 2 << Ranking{{{7, "build", "50.0%"}, {9, "editor", "12.5%"}}, {}};
    QTest::newRow("the five busiest of seven, busiest first")
        << snapshot(t0, {process(1, "a", 0), process(2, "b", 0), process(3, "c", 0), process(4, "d", 0),
                         process(5, "e", 0), process(6, "f", 0), process(8, "g", 0)})
        << snapshot(t1, {process(1, "a", kSecond / 100), process(2, "b", kSecond / 2), process(3, "c", kSecond / 10),
                         process(4, "d", kSecond / 5), process(5, "e", kSecond / 1000), process(6, "f", kSecond),
                         process(8, "g", kSecond / 20)})
        << 1
        << Ranking{{{6, "f", "100.0%"}, {2, "b", "50.0%"}, {4, "d", "20.0%"}, {3, "c", "10.0%"}, {8, "g", "5.0%"}}, {}};
    // The new owner of pid 7 has used more than the old one had: compared
    // with the old one it would show 40% it never used in this second.
    QTest::newRow("pid reused by a new process is no spike")
        << snapshot(t0, {process(7, "old", kSecond / 100, 0, 1000), process(9, "steady", 0)})
        << snapshot(t1, {process(7, "old", kSecond * 8 / 10, 0, 1099), process(9, "steady", kSecond / 10)})
        << 2 << Ranking{{{9, "steady", "5.0%"}}, {}};
    QTest::newRow("a process that has gone is not listed")
        << snapshot(t0, {process(3, "gone", 0), process(4, "stays", 0)})
        << snapshot(t1, {process(4, "stays", kSecond / 4)}) << 1 << Ranking{{{4, "stays", "25.0%"}}, {}};
    QTest::newRow("a new process waits for its second reading")
        << snapshot(t0, {process(4, "stays", 0)})
        << snapshot(t1, {process(4, "stays", kSecond / 4), process(5, "new", kSecond / 2)}) << 1
        << Ranking{{{4, "stays", "25.0%"}}, {}};
    QTest::newRow("time that went backwards is left out")
        << snapshot(t0, {process(4, "odd", kSecond), process(5, "fine", 0)})
        << snapshot(t1, {process(4, "odd", kSecond / 2), process(5, "fine", kSecond / 10)}) << 1
        << Ranking{{{5, "fine", "10.0%"}}, {}};
    QTest::newRow("equal times listed by pid, whatever the system's order")
        << snapshot(t0, {process(9, "x", 0), process(3, "y", 0), process(7, "z", 0)})
        << snapshot(t1, {process(9, "x", kSecond / 10), process(3, "y", kSecond / 10), process(7, "z", kSecond / 10)})
        << 1 << Ranking{{{3, "y", "10.0%"}, {7, "z", "10.0%"}, {9, "x", "10.0%"}}, {}};
    // Where the system gives no start time (0), the name tells them apart.
    QTest::newRow("no start time: another name is another process")
        << snapshot(t0, {process(7, "old", 0, 0, 0), process(8, "same", 0, 0, 0)})
        << snapshot(t1, {process(7, "new", kSecond / 2, 0, 0), process(8, "same", kSecond / 5, 0, 0)}) << 1
        << Ranking{{{8, "same", "20.0%"}}, {}};
    // Times and the clock are read moments apart: a share a little over
    // the whole machine is shown as the whole machine.
    QTest::newRow("more than the whole machine shows 100%")
        << snapshot(t0, {process(4, "spin", 0)}) << snapshot(t1, {process(4, "spin", kSecond * 21 / 10)}) << 2
        << Ranking{{{4, "spin", "100.0%"}}, {}};
    QTest::newRow("an unknown processor count counts as one")
        << snapshot(t0, {process(4, "spin", 0)}) << snapshot(t1, {process(4, "spin", kSecond / 2)}) << 0
        << Ranking{{{4, "spin", "50.0%"}}, {}};
    QTest::newRow("a sliver of time reads <0.1%")
        << snapshot(t0, {process(4, "tiny", 0)}) << snapshot(t1, {process(4, "tiny", kSecond / 10000)}) << 8
        << Ranking{{{4, "tiny", "<0.1%"}}, {}};
    QTest::newRow("no process used the processor")
        << snapshot(t0, {process(4, "idle", kSecond)}) << snapshot(t1, {process(4, "idle", kSecond)}) << 2
        << note(ProcessRanking::idleNote());
    QTest::newRow("no process listed at all")
        << snapshot(t0, {process(4, "a", 0)}) << snapshot(t1, {}) << 2 << note(ProcessRanking::unavailableNote());
    QTest::newRow("first reading: nothing to compare with")
        << platform::ProcessSnapshot{} << snapshot(t1, {process(4, "a", kSecond)}) << 2 << note(measuring);
    QTest::newRow("zero interval") << snapshot(t1, {process(4, "a", 0)}) << snapshot(t1, {process(4, "a", kSecond)})
                                   << 2 << note(measuring);
    QTest::newRow("clock went backwards")
        << snapshot(t1, {process(4, "a", 0)}) << snapshot(t0, {process(4, "a", kSecond)}) << 2 << note(measuring);
}

void TestSystemLogic::busiestProcesses()
{
    QFETCH(platform::ProcessSnapshot, previous);
    QFETCH(platform::ProcessSnapshot, current);
    QFETCH(int, processors);
    QFETCH(Ranking, expected);
    QCOMPARE(ProcessRanking::byCpu(previous, current, processors), expected);
}

void TestSystemLogic::largestProcesses_data()
{
    QTest::addColumn<platform::ProcessSnapshot>("current");
    QTest::addColumn<Ranking>("expected");
    QTest::newRow("largest first, megabytes and gigabytes")
        << snapshot(1, {process(1, "small", 0, 8 * MiB), process(2, "huge", 0, 3 * GiB / 2),
                        process(3, "mid", 0, 300 * MiB + MiB / 2)})
        << Ranking{{{2, "huge", "1.5 ГБ"}, {3, "mid", "300.5 МБ"}, {1, "small", "8.0 МБ"}}, {}};
    QTest::newRow("the five largest of six")
        << snapshot(1, {process(1, "a", 0, 1 * MiB), process(2, "b", 0, 2 * MiB), process(3, "c", 0, 3 * MiB),
                        process(4, "d", 0, 4 * MiB), process(5, "e", 0, 5 * MiB), process(6, "f", 0, 6 * MiB)})
        << Ranking{{{6, "f", "6.0 МБ"}, {5, "e", "5.0 МБ"}, {4, "d", "4.0 МБ"}, {3, "c", "3.0 МБ"}, {2, "b", "2.0 МБ"}},
                   {}};
    QTest::newRow("equal sizes listed by pid")
        << snapshot(1, {process(30, "x", 0, 10 * MiB), process(4, "y", 0, 10 * MiB), process(12, "z", 0, 10 * MiB)})
        << Ranking{{{4, "y", "10.0 МБ"}, {12, "z", "10.0 МБ"}, {30, "x", "10.0 МБ"}}, {}};
    QTest::newRow("kernel threads hold nothing and are left out")
        << snapshot(1, {process(2, "kthreadd", 0, 0), process(9, "shell", 0, 4 * MiB)})
        << Ranking{{{9, "shell", "4.0 МБ"}}, {}};
    QTest::newRow("nothing listed") << snapshot(1, {}) << note(ProcessRanking::unavailableNote());
    QTest::newRow("no reading yet") << platform::ProcessSnapshot{} << note(ProcessRanking::measuringNote());
}

void TestSystemLogic::largestProcesses()
{
    QFETCH(platform::ProcessSnapshot, current);
    QFETCH(Ranking, expected);
    QCOMPARE(ProcessRanking::byMemory(current), expected);
}

void TestSystemLogic::processNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("firefox-esr") << QStringLiteral("firefox-esr");
    QTest::newRow("UTF-8 Cyrillic kept") << QByteArray("блокнот.exe") << QStringLiteral("блокнот.exe");
    QTest::newRow("spaces and parentheses kept") << QByteArray("(a) b)") << QStringLiteral("(a) b)");
    QTest::newRow("bytes that are not UTF-8") << QByteArray("z\xff\xfe") << QStringLiteral("z\uFFFD\uFFFD");
    QTest::newRow("a cut UTF-8 sequence") << QByteArray("ab\xd0") << QStringLiteral("ab\uFFFD");
    QTest::newRow("line breaks and tabs cannot break a row")
        << QByteArray("a\nb\tc\r") << QStringLiteral("a\uFFFDb\uFFFDc\uFFFD");
    QTest::newRow("no name at all") << QByteArray() << QStringLiteral("PID 4242");
}

void TestSystemLogic::processNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QCOMPARE(ProcessRanking::displayName(name.toStdString(), 4242), shown);
}

void TestSystemLogic::processShares_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0.0 << QStringLiteral("0.0%");
    QTest::newRow("just above nothing") << 0.0001 << QStringLiteral("<0.1%");
    QTest::newRow("just under the first tenth") << 0.0499 << QStringLiteral("<0.1%");
    QTest::newRow("the first tenth") << 0.05 << QStringLiteral("0.1%");
    QTest::newRow("12.449 rounds down") << 12.449 << QStringLiteral("12.4%");
    QTest::newRow("whole machine") << 100.0 << QStringLiteral("100.0%");
}

void TestSystemLogic::processShares()
{
    QFETCH(double, percent);
    QFETCH(QString, text);
    QCOMPARE(ProcessRanking::share(percent), text);
}

QTEST_GUILESS_MAIN(TestSystemLogic)
#include "tst_systemlogic.moc"
