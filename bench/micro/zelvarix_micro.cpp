// Time per call of the parsing and reading that the pages repeat: the site
// check's parser on a 10 000-line output, the CPU, memory and disks
// readings, and the process lists' refresh with 500 more processes running.
// Prints one "name microseconds" line per figure (the median over several
// batches), or fails when a result is not what the input says.
//   zelvarix_micro [batches]
#include "MountedVolume.h"
#include "PingSummary.h"
#include "Platform.h"
#include "ProcessRanking.h"
#include "ProcessSample.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kLines = 10000;

// A Linux run of kLines lines in all: header, replies, blank, statistics.
QString linuxOutput()
{
    const int replies = kLines - 5;
    QString out = QStringLiteral("PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n");
    for (int i = 1; i <= replies; ++i)
        out += QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=%1 ttl=64 time=0.0%2 ms\n").arg(i).arg(30 + i % 60);
    out += QStringLiteral("\n--- 127.0.0.1 ping statistics ---\n");
    out += QStringLiteral("%1 packets transmitted, %1 received, 0% packet loss, time 9221ms\n").arg(replies);
    out += QStringLiteral("rtt min/avg/max/mdev = 0.030/0.048/0.089/0.009 ms\n");
    return out;
}

// A Windows run (Russian wording) of kLines lines: every echo line is
// searched for its round-trip time, the slower path of the parser.
QString windowsOutput()
{
    const int replies = kLines - 7;
    QString out = QStringLiteral("\r\nОбмен пакетами с 127.0.0.1 по с 32 байтами данных:\r\n");
    for (int i = 0; i < replies; ++i)
        out += QStringLiteral("Ответ от 127.0.0.1: число байт=32 время<1мс TTL=128\r\n");
    out += QStringLiteral("\r\nСтатистика Ping для 127.0.0.1:\r\n");
    out += QStringLiteral("    Пакетов: отправлено = %1, получено = %1, потеряно = 0\r\n").arg(replies);
    out += QStringLiteral("Приблизительное время приема-передачи в мс:\r\n");
    out += QStringLiteral("    Минимальное = 0мсек, Максимальное = 0 мсек, Среднее = 0 мсек\r\n");
    return out;
}

// Median over `batches` of the mean time of one call, in microseconds; each
// batch repeats the call until at least 20 ms have passed.
double microsecondsPerCall(int batches, const std::function<void()> &call)
{
    using Clock = std::chrono::steady_clock;
    call(); // warm caches and one-time set-up (compiled expressions)
    std::vector<double> perCall;
    for (int b = 0; b < batches; ++b) {
        int calls = 0;
        const auto start = Clock::now();
        auto now = start;
        do {
            call();
            ++calls;
            now = Clock::now();
        } while (now - start < std::chrono::milliseconds(20));
        perCall.push_back(std::chrono::duration<double, std::micro>(now - start).count() / calls);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

// The same, counting this thread's processor time (user and kernel) instead
// of the clock: what a refresh costs the machine, however busy it is.
double processorMicrosecondsPerCall(int batches, const std::function<void()> &call)
{
    const auto threadTime = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    };
    call();
    std::vector<double> perCall;
    for (int b = 0; b < batches; ++b) {
        int calls = 0;
        const double start = threadTime();
        double now = start;
        do {
            call();
            ++calls;
            now = threadTime();
        } while (now - start < 50'000);
        perCall.push_back((now - start) / calls);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

// Children that only sleep, as the many idle processes of a desktop do;
// killed and reaped when this goes.
class SleepingChildren
{
public:
    explicit SleepingChildren(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                pause();
                _exit(0);
            }
            if (pid > 0)
                pids.push_back(pid);
        }
    }
    ~SleepingChildren()
    {
        for (const pid_t pid : pids)
            kill(pid, SIGKILL);
        for (const pid_t pid : pids)
            waitpid(pid, nullptr, 0);
    }
    [[nodiscard]] std::size_t size() const { return pids.size(); }

private:
    std::vector<pid_t> pids;
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "zelvarix_micro: %s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    const QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the parsers and formatters on composed inputs."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("batches"), QStringLiteral("timed batches, the median kept (9)"),
                                 QStringLiteral("[batches]"));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() > 1)
        parser.showHelp(2);
    const int batches = args.isEmpty() ? 9 : std::max(1, args.first().toInt());

    const QString linuxText = linuxOutput();
    const QString windows = windowsOutput();
    if (linuxText.count(QLatin1Char('\n')) != kLines || windows.count(QLatin1Char('\n')) != kLines)
        fail("composed outputs do not have the intended line count");
    const PingSummary linuxSummary = parsePingOutput(linuxText);
    if (!linuxSummary.parsed || linuxSummary.sent != kLines - 5 || linuxSummary.loss != 0)
        fail("the Linux output was not read as composed");
    const PingSummary windowsSummary = parsePingOutput(windows);
    if (!windowsSummary.parsed || windowsSummary.received != kLines - 7 || windowsSummary.sent != kLines - 7)
        fail("the Windows output was not read as composed");
    if (!platform::readMemInfo().valid || platform::readCpuTimes().total == 0)
        fail("the CPU or memory reading failed");

    volatile int sink = 0;
    std::printf("parse-linux %.2f\n", microsecondsPerCall(batches, [&] { sink = sink + parsePingOutput(linuxText).sent; }));
    std::printf("parse-windows %.2f\n",
                microsecondsPerCall(batches, [&] { sink = sink + parsePingOutput(windows).received; }));
    std::printf("cpu %.2f\n",
                microsecondsPerCall(batches, [&] { sink = sink + int(platform::readCpuTimes().idle & 1); }));
    std::printf("memory %.2f\n",
                microsecondsPerCall(batches, [&] { sink = sink + int(platform::readMemInfo().valid); }));
    std::printf("disks %.2f\n",
                microsecondsPerCall(batches, [&] { sink = sink + int(readMountedVolumes().size()); }));

    // A process list's refresh: the reading and the ranking against the last one.
    constexpr int kChildren = 500;
    const SleepingChildren children(kChildren);
    if (children.size() != kChildren)
        fail("could not start the sleeping children");
    const int processors = platform::logicalProcessorCount();
    platform::ProcessSnapshot previous = platform::readProcesses();
    std::printf("processes %zu\n", previous.processes.size());
    if (previous.processes.size() < kChildren)
        fail("the process list does not hold the sleeping children");
    const auto refresh = [&] {
        platform::ProcessSnapshot current = platform::readProcesses();
        sink = sink + int(ProcessRanking::byCpu(previous, current, processors).rows.size());
        previous = std::move(current);
    };
    std::printf("process-list-cpu %.2f\n", processorMicrosecondsPerCall(batches, refresh));
    std::printf("process-list-wall %.2f\n", microsecondsPerCall(batches, refresh));
    return 0;
}
