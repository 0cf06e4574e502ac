#include "Platform.h"
#include "PlatformLinuxParsers.h"
#include "ProcessSample.h"
#include "SystemTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>

#include <filesystem>
#include <memory>
#include <time.h>
#include <unistd.h>

Q_DECLARE_METATYPE(platform::ProcPidStat)

namespace QTest {
template<>
inline char *toString(const platform::ProcPidStat &s)
{
    return qstrdup(QStringLiteral("(name \"%1\", ticks %2, start %3, rss %4, valid %5)")
                       .arg(QString::fromUtf8(QByteArray::fromStdString(s.name).toPercentEncoding(" ()/-")))
                       .arg(s.cpuTicks).arg(s.startTicks).arg(s.residentPages).arg(s.valid)
                       .toUtf8());
}
} // namespace QTest

namespace {

std::string fixture(const QString &name)
{
    QFile file(QStringLiteral(ZELVARIX_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll().toStdString();
}

platform::MemInfo memInfo(std::uint64_t totalKiB, std::uint64_t availKiB, std::uint64_t swapTotalKiB,
                          std::uint64_t swapFreeKiB)
{
    return {totalKiB * 1024, availKiB * 1024, swapTotalKiB * 1024, swapFreeKiB * 1024, true};
}

} // namespace

class TestPlatformLinux : public QObject
{
    Q_OBJECT

private slots:
    void procStatFiles_data();
    void procStatFiles();
    void procStatText_data();
    void procStatText();
    void procStatProcessors_data();
    void procStatProcessors();
    void memInfoFiles_data();
    void memInfoFiles();
    void memInfoText_data();
    void memInfoText();
    void cpuInfoFiles_data();
    void cpuInfoFiles();
    void cpuInfoText_data();
    void cpuInfoText();
    void localVolume_data();
    void localVolume();
    void pidStatFiles_data();
    void pidStatFiles();
    void pidStatText_data();
    void pidStatText();
    void clockTicks_data();
    void clockTicks();
    void liveReadings();
    void liveProcesses();
};

void TestPlatformLinux::procStatFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<platform::CpuTimes>("expected");
    // idle = idle + iowait; total = the first eight columns.
    QTest::newRow("x86 virtual machine, two cores")
        << QStringLiteral("stat-x86-vm.txt")
        << platform::CpuTimes{44937 + 320, 10957 + 0 + 5948 + 44937 + 320 + 0 + 209 + 0};
    QTest::newRow("x86 desktop, four cores, aggregate line not cpu0")
        << QStringLiteral("stat-x86-4core-desktop.txt")
        << platform::CpuTimes{193624599 + 19900, 265457 + 224 + 193668 + 193624599 + 19900 + 0 + 8015 + 0};
    QTest::newRow("kernel 2.6, seven columns")
        << QStringLiteral("stat-kernel-2.6-seven-fields.txt")
        << platform::CpuTimes{22625563 + 6290, 2255 + 34 + 2290 + 22625563 + 6290 + 127 + 456};
}

void TestPlatformLinux::procStatFiles()
{
    QFETCH(QString, file);
    QFETCH(platform::CpuTimes, expected);
    QCOMPARE(platform::parseProcStat(fixture(file)), expected);
}

void TestPlatformLinux::procStatText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<platform::CpuTimes>("expected");
    QTest::newRow("guest times are already inside user and nice")
        << QByteArray("cpu  100 7 50 800 25 5 10 3 40 6\n") << platform::CpuTimes{825, 1000};
    QTest::newRow("kernel 2.4, four columns") << QByteArray("cpu  10 0 5 85\n") << platform::CpuTimes{85, 100};
    QTest::newRow("no line feed at the end") << QByteArray("cpu  10 0 5 85") << platform::CpuTimes{85, 100};
    QTest::newRow("empty file is a failed sample") << QByteArray() << platform::CpuTimes{};
    QTest::newRow("per-core lines only are a failed sample")
        << QByteArray("cpu0 10 0 5 85\ncpu1 10 0 5 85\n") << platform::CpuTimes{};
    QTest::newRow("three columns are a failed sample") << QByteArray("cpu  10 0 5\n") << platform::CpuTimes{};
    QTest::newRow("garbage in a column is a failed sample")
        << QByteArray("cpu  10 x 5 85\n") << platform::CpuTimes{};
    QTest::newRow("negative column is a failed sample")
        << QByteArray("cpu  10 -1 5 85\n") << platform::CpuTimes{};
    QTest::newRow("columns adding up beyond 64 bits are a failed sample")
        << QByteArray("cpu  1 0 0 18446744073709551615\n") << platform::CpuTimes{};
}

void TestPlatformLinux::procStatText()
{
    QFETCH(QByteArray, text);
    QFETCH(platform::CpuTimes, expected);
    QCOMPARE(platform::parseProcStat(text.toStdString()), expected);
}

using Times = std::vector<platform::CpuTimes>;
Q_DECLARE_METATYPE(Times)

void TestPlatformLinux::procStatProcessors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Times>("expected");
    // Same columns and rules as the aggregate line: idle = idle + iowait.
    QTest::newRow("x86 virtual machine, two cores")
        << QByteArray::fromStdString(fixture(QStringLiteral("stat-x86-vm.txt")))
        << Times{{23559 + 11, 5000 + 2521 + 23559 + 11 + 65}, {21378 + 309, 5957 + 3426 + 21378 + 309 + 143}};
    QTest::newRow("x86 desktop, four cores")
        << QByteArray::fromStdString(fixture(QStringLiteral("stat-x86-4core-desktop.txt")))
        << Times{{48314597 + 6047, 78200 + 50 + 90042 + 48314597 + 6047 + 6719},
                 {48424796 + 3958, 63349 + 81 + 36864 + 48424796 + 3958 + 416},
                 {48411589 + 4931, 74610 + 58 + 44242 + 48411589 + 4931 + 624},
                 {48473616 + 4963, 49297 + 33 + 22520 + 48473616 + 4963 + 254}};
    QTest::newRow("kernel 2.6, seven columns")
        << QByteArray::fromStdString(fixture(QStringLiteral("stat-kernel-2.6-seven-fields.txt")))
        << Times{{11311718 + 3675, 1132 + 34 + 1441 + 11311718 + 3675 + 127 + 438},
                 {11313845 + 2614, 1123 + 0 + 849 + 11313845 + 2614 + 0 + 18}};
    QTest::newRow("offline processor has no line: file order kept")
        << QByteArray("cpu  30 0 0 300\ncpu0 10 0 0 100\ncpu2 20 0 0 200\n") << Times{{100, 110}, {200, 220}};
    QTest::newRow("guest columns ignored, tabs and CRLF")
        << QByteArray("cpu0\t100 7 50 800 25 5 10 3 40 6\r\n") << Times{{825, 1000}};
    QTest::newRow("aggregate line alone: no processors") << QByteArray("cpu  10 0 5 85\n") << Times{};
    QTest::newRow("empty file") << QByteArray() << Times{};
    QTest::newRow("one broken line fails the whole sample")
        << QByteArray("cpu0 10 0 5 85\ncpu1 10 x 5 85\n") << Times{};
    QTest::newRow("three columns fail the whole sample") << QByteArray("cpu0 10 0 5 85\ncpu1 10 0 5\n") << Times{};
    QTest::newRow("columns beyond 64 bits fail the whole sample")
        << QByteArray("cpu0 1 0 0 18446744073709551615\n") << Times{};
    QTest::newRow("names that only start like a processor are other lines")
        << QByteArray("cpu0 10 0 5 85\ncpufreq 1 2 3 4\ncpu 1 2 3 4\n") << Times{{85, 100}};
}

void TestPlatformLinux::procStatProcessors()
{
    QFETCH(QByteArray, text);
    QFETCH(Times, expected);
    QCOMPARE(platform::parseProcStatProcessors(text.toStdString()), expected);
}

void TestPlatformLinux::memInfoFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<platform::MemInfo>("expected");
    QTest::newRow("x86 virtual machine without swap")
        << QStringLiteral("meminfo-x86-vm-noswap.txt") << memInfo(24683572, 24285776, 0, 0);
    QTest::newRow("raspberry pi 3 with swap")
        << QStringLiteral("meminfo-aarch64-rpi3-swap.txt") << memInfo(927028, 384856, 1048572, 962556);
    QTest::newRow("kernel 2.6.9 without MemAvailable: free + buffers + cached")
        << QStringLiteral("meminfo-kernel-2.6.9-no-memavailable.txt")
        << memInfo(515244, 1844 + 6588 + 466996, 987988, 965972);
    QTest::newRow("kernel 2.4 with its byte table on top")
        << QStringLiteral("meminfo-kernel-2.4-summary-table.txt")
        << memInfo(462792, 441160 + 320 + 7556, 0, 0);
}

void TestPlatformLinux::memInfoFiles()
{
    QFETCH(QString, file);
    QFETCH(platform::MemInfo, expected);
    QCOMPARE(platform::parseMemInfo(fixture(file)), expected);
}

void TestPlatformLinux::memInfoText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<platform::MemInfo>("expected");
    QTest::newRow("empty file is invalid") << QByteArray() << platform::MemInfo{};
    QTest::newRow("MemTotal of 0 is invalid")
        << QByteArray("MemTotal: 0 kB\nMemAvailable: 100 kB\nSwapTotal: 8 kB\n") << platform::MemInfo{};
    QTest::newRow("no MemTotal is invalid")
        << QByteArray("MemFree: 100 kB\nMemAvailable: 100 kB\n") << platform::MemInfo{};
    QTest::newRow("MemAvailable wins over free + buffers + cached")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 1 kB\nMemAvailable: 600 kB\nBuffers: 2 kB\nCached: 3 kB\n")
        << memInfo(1000, 600, 0, 0);
    QTest::newRow("missing swap lines mean no swap")
        << QByteArray("MemTotal: 1000 kB\nMemAvailable: 600 kB\n") << memInfo(1000, 600, 0, 0);
    QTest::newRow("SwapCached is not SwapFree")
        << QByteArray("MemTotal: 1000 kB\nMemAvailable: 600 kB\nSwapCached: 5 kB\nSwapTotal: 50 kB\nSwapFree: 40 kB\n")
        << memInfo(1000, 600, 50, 40);
}

void TestPlatformLinux::memInfoText()
{
    QFETCH(QByteArray, text);
    QFETCH(platform::MemInfo, expected);
    QCOMPARE(platform::parseMemInfo(text.toStdString()), expected);
}

void TestPlatformLinux::cpuInfoFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("x86 model name") << QStringLiteral("cpuinfo-x86-amd-epyc.txt") << QStringLiteral("AMD EPYC");
    QTest::newRow("arm model name comes before Hardware")
        << QStringLiteral("cpuinfo-armv6-rpi-zero-w.txt")
        << QStringLiteral("ARMv6-compatible processor rev 7 (v6l)");
    QTest::newRow("aarch64 without model name falls back to Hardware")
        << QStringLiteral("cpuinfo-aarch64-rpi3.txt") << QStringLiteral("BCM2835");
    QTest::newRow("old arm kernel: Hardware comes before Processor")
        << QStringLiteral("cpuinfo-armv6-rpi1-old-kernel.txt") << QStringLiteral("BCM2708");
    QTest::newRow("mips cpu model") << QStringLiteral("cpuinfo-mips-openwrt-router.txt")
                                    << QStringLiteral("MIPS 24Kc V7.4");
}

void TestPlatformLinux::cpuInfoFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(platform::parseCpuInfoName(fixture(file))), expected);
}

void TestPlatformLinux::cpuInfoText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Processor alone") << QByteArray("Processor\t: ARMv7 Processor rev 10 (v7l)\nBogoMIPS\t: 790\n")
                                     << QStringLiteral("ARMv7 Processor rev 10 (v7l)");
    QTest::newRow("blank model name falls through")
        << QByteArray("model name\t:   \ncpu model\t: MIPS 4KEc V6.4\n") << QStringLiteral("MIPS 4KEc V6.4");
    QTest::newRow("padding and carriage return trimmed")
        << QByteArray("model name\t:   Intel(R) Xeon(R) CPU  \r\n") << QStringLiteral("Intel(R) Xeon(R) CPU");
    QTest::newRow("first model name of several cores")
        << QByteArray("processor\t: 0\nmodel name\t: big\nprocessor\t: 1\nmodel name\t: little\n")
        << QStringLiteral("big");
    QTest::newRow("processor index is not a name") << QByteArray("processor\t: 0\nprocessor\t: 1\n") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
}

void TestPlatformLinux::cpuInfoText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(platform::parseCpuInfoName(text.toStdString())), expected);
}

void TestPlatformLinux::localVolume_data()
{
    QTest::addColumn<QString>("rootPath");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("fileSystemType");
    QTest::addColumn<bool>("local");
    QTest::newRow("root on a disk partition") << "/" << "/dev/nvme0n1p2" << "ext4" << true;
    QTest::newRow("boot partition") << "/boot/efi" << "/dev/sda1" << "vfat" << true;
    QTest::newRow("device mapper volume") << "/home" << "/dev/mapper/vg-home" << "xfs" << true;
    QTest::newRow("snap package image") << "/snap/core/1" << "/dev/loop3" << "squashfs" << false;
    QTest::newRow("memory file system") << "/run" << "tmpfs" << "tmpfs" << false;
    QTest::newRow("container overlay") << "/" << "overlay" << "overlay" << false;
    QTest::newRow("network share") << "/mnt/share" << "//server/share" << "cifs" << false;
    QTest::newRow("nfs export") << "/mnt/nfs" << "server:/export" << "nfs4" << false;
    QTest::newRow("device name without its folder") << "/mnt" << "/devices" << "ext4" << false;
}

void TestPlatformLinux::localVolume()
{
    QFETCH(QString, rootPath);
    QFETCH(QString, device);
    QFETCH(QString, fileSystemType);
    QFETCH(bool, local);
    QCOMPARE(platform::isLocalVolume(rootPath.toStdString(), device.toStdString(),
                                     fileSystemType.toStdString()),
             local);
}

void TestPlatformLinux::pidStatFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<platform::ProcPidStat>("expected");
    // name, utime + stime, starttime, rss pages
    QTest::newRow("compiler at work")
        << QStringLiteral("pid-stat-compiler.txt") << platform::ProcPidStat{"cc1plus", 393 + 87, 1244104, 80109, true};
    QTest::newRow("name with spaces, parentheses and numbers")
        << QStringLiteral("pid-stat-odd-name.txt")
        << platform::ProcPidStat{"(x) y) 7 8", 60 + 1, 1243901, 386, true};
    QTest::newRow("kernel thread: no memory, negative nice")
        << QStringLiteral("pid-stat-kworker.txt")
        << platform::ProcPidStat{"kworker/0:0H-events_highpri", 0, 19, 0, true};
    QTest::newRow("real-time thread: negative priority skipped")
        << QStringLiteral("pid-stat-migration-realtime.txt")
        << platform::ProcPidStat{"migration/0", 0 + 39, 19, 0, true};
}

void TestPlatformLinux::pidStatFiles()
{
    QFETCH(QString, file);
    QFETCH(platform::ProcPidStat, expected);
    QCOMPARE(platform::parseProcPidStat(fixture(file)), expected);
}

void TestPlatformLinux::pidStatText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<platform::ProcPidStat>("expected");
    // Fields after the name: state, then 3 … 13 skipped, utime 14, stime 15,
    // 16 … 21 skipped, starttime 22, vsize 23, rss 24.
    const QByteArray tail = " S 1 2 3 4 5 6 7 8 9 10 300 40 0 0 20 0 1 0 5000 99999 250 18446744073709551615 0";
    QTest::newRow("plain") << QByteArray("42 (sleep)" + tail) << platform::ProcPidStat{"sleep", 340, 5000, 250, true};
    QTest::newRow("name (a) b) ends at the last parenthesis")
        << QByteArray("42 ((a) b))" + tail) << platform::ProcPidStat{"(a) b)", 340, 5000, 250, true};
    QTest::newRow("name that looks like fields")
        << QByteArray("42 (x) R 1 2 3 4)" + tail) << platform::ProcPidStat{"x) R 1 2 3 4", 340, 5000, 250, true};
    QTest::newRow("empty name") << QByteArray("42 ()" + tail) << platform::ProcPidStat{"", 340, 5000, 250, true};
    QTest::newRow("bytes that are not UTF-8 kept as they are")
        << QByteArray("42 (\xff\xfe\n\tz)" + tail) << platform::ProcPidStat{"\xff\xfe\n\tz", 340, 5000, 250, true};
    QTest::newRow("cut off before rss") << QByteArray("42 (sleep)" + tail.left(tail.indexOf(" 250"))) << platform::ProcPidStat{};
    QTest::newRow("cut off after utime") << QByteArray("42 (sleep) S 1 2 3 4 5 6 7 8 9 10 300") << platform::ProcPidStat{};
    QTest::newRow("cut off inside the name") << QByteArray("42 (slee") << platform::ProcPidStat{};
    QTest::newRow("no name at all") << QByteArray("42 S 1 2 3 4 5 6 7 8 9 10 300 40") << platform::ProcPidStat{};
    QTest::newRow("empty file: the process has gone") << QByteArray() << platform::ProcPidStat{};
    QTest::newRow("utime not a number")
        << QByteArray("42 (sleep) S 1 2 3 4 5 6 7 8 9 10 3x0 40 0 0 20 0 1 0 5000 99999 250") << platform::ProcPidStat{};
    QTest::newRow("negative stime")
        << QByteArray("42 (sleep) S 1 2 3 4 5 6 7 8 9 10 300 -40 0 0 20 0 1 0 5000 99999 250") << platform::ProcPidStat{};
    QTest::newRow("times adding up beyond 64 bits")
        << QByteArray("42 (sleep) S 1 2 3 4 5 6 7 8 9 10 18446744073709551615 1 0 0 20 0 1 0 5000 99999 250")
        << platform::ProcPidStat{};
}

void TestPlatformLinux::pidStatText()
{
    QFETCH(QByteArray, text);
    QFETCH(platform::ProcPidStat, expected);
    QCOMPARE(platform::parseProcPidStat(text.toStdString()), expected);
}

void TestPlatformLinux::clockTicks_data()
{
    QTest::addColumn<quint64>("ticks");
    QTest::addColumn<long>("perSecond");
    QTest::addColumn<quint64>("hundredNanoseconds");
    QTest::newRow("100 Hz, one tick is 10 ms") << quint64(1) << 100L << quint64(100'000);
    QTest::newRow("100 Hz, 12.34 s") << quint64(1234) << 100L << quint64(123'400'000);
    QTest::newRow("250 Hz, one tick is 4 ms") << quint64(1) << 250L << quint64(40'000);
    QTest::newRow("300 Hz, a third of a second rounds down") << quint64(100) << 300L << quint64(3'333'333);
    QTest::newRow("a year of ticks does not overflow")
        << quint64(100) * 86400 * 365 << 100L << quint64(10'000'000) * 86400 * 365;
    QTest::newRow("no rate") << quint64(1234) << 0L << quint64(0);
    QTest::newRow("sysconf failed") << quint64(1234) << -1L << quint64(0);
}

void TestPlatformLinux::clockTicks()
{
    QFETCH(quint64, ticks);
    QFETCH(long, perSecond);
    QFETCH(quint64, hundredNanoseconds);
    QCOMPARE(quint64(platform::ticksToHundredNanoseconds(ticks, perSecond)), hundredNanoseconds);
}

// The readers on this machine: the files are there, so nothing may fail.
void TestPlatformLinux::liveReadings()
{
    const platform::CpuTimes cpu = platform::readCpuTimes();
    QVERIFY(cpu.total > 0);
    QVERIFY(cpu.idle <= cpu.total);

    // One line per online processor, each idle within its total, summing to
    // about the aggregate line read just after.
    const std::vector<platform::CpuTimes> processors = platform::readProcessorTimes();
    QCOMPARE(int(processors.size()), platform::logicalProcessorCount());
    std::uint64_t sum = 0;
    for (const platform::CpuTimes &t : processors) {
        QVERIFY(t.total > 0 && t.idle <= t.total);
        sum += t.total;
    }
    const platform::CpuTimes after = platform::readCpuTimes();
    QVERIFY2(sum <= after.total && after.total - sum < 100u * processors.size(),
             qPrintable(QStringLiteral("%1 vs %2").arg(sum).arg(after.total)));

    const platform::MemInfo mem = platform::readMemInfo();
    QVERIFY(mem.valid);
    QVERIFY(mem.availPhys <= mem.totalPhys);

    QVERIFY(!platform::processorName().empty());
    QVERIFY(platform::logicalProcessorCount() >= 1);

    // /proc/uptime is in seconds since boot, suspend included.
    std::ifstream uptimeFile("/proc/uptime");
    double uptimeSeconds = 0;
    uptimeFile >> uptimeSeconds;
    QVERIFY(uptimeSeconds > 0);
    const double bootMs = static_cast<double>(platform::millisecondsSinceBoot());
    QVERIFY2(qAbs(bootMs - uptimeSeconds * 1000.0) < 5000.0, qPrintable(QString::number(bootMs)));
}

namespace {

struct RemovedWhenDone
{
    std::string path;
    ~RemovedWhenDone()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const platform::ProcessSample *findPid(const platform::ProcessSnapshot &snapshot, qint64 pid)
{
    for (const platform::ProcessSample &p : snapshot.processes) {
        if (p.pid == quint64(pid))
            return &p;
    }
    return nullptr;
}

} // namespace

// The process list on this machine: this test itself, and children whose
// names the parsers could trip on, read as the kernel keeps them.
void TestPlatformLinux::liveProcesses()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Qt cannot name the file that is not UTF-8 to remove it.
    const RemovedWhenDone files{QFile::encodeName(dir.path()).toStdString()};
    const QByteArray names[] = {"(a) b) 1 2", "z\xff\xfe sleep"};
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QByteArray &name : names) {
        // Bytes that are not UTF-8 do not survive a QString: the file is
        // made and started by its raw name.
        const std::string path = QFile::encodeName(dir.path()).toStdString() + '/' + name.toStdString();
        QVERIFY(std::filesystem::copy_file("/bin/sleep", path));
        auto child = std::make_unique<QProcess>();
        child->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$(cat)\" 30")});
        QVERIFY2(child->waitForStarted(), qPrintable(child->errorString()));
        child->write(QByteArray::fromStdString(path));
        child->closeWriteChannel();
        children.push_back(std::move(child));
    }
    // Until each shell has become the program it starts.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const qint64 pid = children[i]->processId();
        QTRY_VERIFY_WITH_TIMEOUT(findPid(platform::readProcesses(), pid)
                                     && findPid(platform::readProcesses(), pid)->name != "sh",
                                 5000);
    }

    const platform::ProcessSnapshot first = platform::readProcesses();
    QVERIFY(first.takenAt > 0);
    QVERIFY(first.processes.size() > 2);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const platform::ProcessSample *child = findPid(first, children[i]->processId());
        QVERIFY2(child, names[i].constData());
        QCOMPARE(QByteArray::fromStdString(child->name), names[i]);
        QVERIFY(child->residentBytes > 0);
    }

    // This process: its own name (cut to 15 bytes by the kernel), start time and size.
    const platform::ProcessSample *self = findPid(first, getpid());
    QVERIFY(self);
    QCOMPARE(QString::fromStdString(self->name), QStringLiteral("tst_platformlin"));
    std::ifstream selfStat("/proc/self/stat");
    std::string line;
    std::getline(selfStat, line);
    const platform::ProcPidStat stat = platform::parseProcPidStat(line);
    QVERIFY(stat.valid);
    QCOMPARE(self->startTime, stat.startTicks);
    const std::uint64_t pageBytes = std::uint64_t(sysconf(_SC_PAGESIZE));
    QVERIFY2(self->residentBytes > 1024 * 1024
                 && qAbs(qint64(self->residentBytes) - qint64(stat.residentPages * pageBytes)) < 4 * 1024 * 1024,
             qPrintable(QStringLiteral("%1 vs %2").arg(self->residentBytes).arg(stat.residentPages * pageBytes)));

    // A third of a second of work, by this process's own clock, shows in its
    // time in 100-ns units, give or take the ticks the kernel counts in.
    const auto processClock = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::uint64_t(t.tv_sec) * 10'000'000u + std::uint64_t(t.tv_nsec) / 100u;
    };
    const std::uint64_t before = processClock();
    while (processClock() - before < 3'000'000) {
    }
    const std::uint64_t worked = processClock() - before;
    const platform::ProcessSnapshot second = platform::readProcesses();
    QVERIFY(second.takenAt > first.takenAt);
    const platform::ProcessSample *later = findPid(second, getpid());
    QVERIFY(later);
    QCOMPARE(later->startTime, self->startTime);
    const qint64 counted = qint64(later->cpuTime - self->cpuTime);
    QVERIFY2(qAbs(counted - qint64(worked)) <= 500'000,
             qPrintable(QStringLiteral("%1 counted, %2 worked").arg(counted).arg(worked)));

    std::vector<qint64> pids;
    for (const auto &child : children) {
        pids.push_back(child->processId());
        child->kill();
        QVERIFY(child->waitForFinished());
    }
    const platform::ProcessSnapshot after = platform::readProcesses();
    for (const qint64 pid : pids)
        QVERIFY(!findPid(after, pid));
}

QTEST_GUILESS_MAIN(TestPlatformLinux)
#include "tst_platformlinux.moc"
