// The application's window with one operation running on it, and a heartbeat
// timer that records the longest time the event loop went without serving it.
//   zelvarix_stall --op NAME [--file PATH] [--out PATH] [--fake-ping DIR] [--text-mib M] [--switch no]
// Prints "longest-stall-ms", the processor time the GUI thread spent in that
// stall ("longest-stall-cpu-ms") and the time it waited for a processor then
// ("longest-stall-wait-ms"); the longest gap of real-time threads that only
// sleep, one on each processor ("machine-longest-gap-ms"), whose late
// wake-ups are the machine's own stops; the longest event the window's thread
// handled, less the stops of its processor, and its handler as class/event
// type ("longest-work-ms", "longest-work-in"); and "operation-ms" when the
// operation has ended.
// While it runs, the window switches to the next page every 100 ms, so that
// switching pages counts too. Every page has been shown once before the
// operation starts, except for the "first-show" operation, which measures that,
// a second after the window was shown. "idle-S" does nothing for S seconds.
#include "MainWindow.h"
#include "PageList.h"

#include "Base64File.h"
#include "Base64FileJob.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kHeartbeatMs = 5;
constexpr qint64 kHeartbeatNs = qint64(kHeartbeatMs) * 1000000;
constexpr int kSwitchMs = 100;
constexpr int kSettleMs = 1000;

// Processor time of the calling thread, in nanoseconds.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Time the calling thread has spent runnable but waiting for a processor, in
// nanoseconds (the second field of its schedstat), or 0 where not kept.
qint64 threadRunDelayNs()
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/thread-self/schedstat");
    FILE *f = std::fopen(path, "r");
    if (!f)
        return 0;
    unsigned long long run = 0, wait = 0;
    const int got = std::fscanf(f, "%llu %llu", &run, &wait);
    std::fclose(f);
    return got == 2 ? qint64(wait) : 0;
}

// The monotonic clock every record below is kept in, in nanoseconds.
qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Span
{
    qint64 from = 0;
    qint64 to = 0;
};

// How much of span none of the stops covers.
qint64 uncovered(const Span &span, std::vector<Span> stops)
{
    for (Span &s : stops) {
        s.from = std::max(s.from, span.from);
        s.to = std::min(s.to, span.to);
    }
    stops.erase(std::remove_if(stops.begin(), stops.end(), [](const Span &s) { return s.to <= s.from; }),
                stops.end());
    std::sort(stops.begin(), stops.end(), [](const Span &x, const Span &y) { return x.from < y.from; });
    qint64 covered = 0, reach = span.from;
    for (const Span &s : stops) {
        if (s.to > reach) {
            covered += s.to - std::max(s.from, reach);
            reach = s.to;
        }
    }
    return (span.to - span.from) - covered;
}

// Where two lists of spans, each in time order, overlap.
std::vector<Span> common(const std::vector<Span> &x, const std::vector<Span> &y)
{
    std::vector<Span> both;
    size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        const Span s{std::max(x[i].from, y[j].from), std::min(x[i].to, y[j].to)};
        if (s.to > s.from)
            both.push_back(s);
        (x[i].to < y[j].to ? i : j)++;
    }
    return both;
}

// The beats of threads that only sleep, one held to each processor at
// real-time priority so that nothing in this program can keep it from
// running: when one wakes late, its processor was stopped (on a virtual
// machine, the host ran something else there or held back the guest's share
// of processor time). Those stops are recorded so that the window's stalls
// can be told apart from them.
class MachineBeat
{
public:
    MachineBeat()
        : processors(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN))), beats(size_t(processors))
    {
        std::vector<std::promise<bool>> started(beats.size());
        for (int cpu = 0; cpu < processors; ++cpu) {
            threads.emplace_back([this, cpu, &started] {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                sched_param p{};
                p.sched_priority = 1;
                started[size_t(cpu)].set_value(pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0 &&
                                               pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0);
                Beat &beat = beats[size_t(cpu)];
                while (!stopping.load()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(kHeartbeatMs));
                    const qint64 now = nowNs();
                    std::lock_guard<std::mutex> hold(lock);
                    longest = std::max(longest, now - beat.last);
                    if (now - beat.last > 2 * kHeartbeatNs)
                        beat.stops.push_back({beat.last + kHeartbeatNs, now});
                    beat.last = now;
                }
            });
        }
        for (auto &s : started)
            realtime = s.get_future().get() && realtime;
    }
    ~MachineBeat()
    {
        stopping = true;
        for (std::thread &t : threads)
            t.join();
    }
    void restart()
    {
        std::lock_guard<std::mutex> hold(lock);
        for (Beat &beat : beats) {
            beat.last = nowNs();
            beat.stops.clear();
        }
        longest = 0;
    }
    // The stops of the processor a thread was on at both ends of a span, or
    // when it moved, the stops the two processors had in common. Threads that
    // could not be made real-time prove nothing (this program may have
    // delayed them): no stops are given then.
    std::vector<Span> stops(int cpuBefore, int cpuAfter)
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!realtime || cpuBefore < 0 || cpuAfter < 0 || cpuBefore >= processors || cpuAfter >= processors)
            return {};
        const auto &before = beats[size_t(cpuBefore)].stops;
        return cpuBefore == cpuAfter ? before : common(before, beats[size_t(cpuAfter)].stops);
    }
    void report()
    {
        std::lock_guard<std::mutex> hold(lock);
        qint64 open = 0;
        for (const Beat &beat : beats)
            open = std::max(open, nowNs() - beat.last);
        std::printf("machine-longest-gap-ms %.1f\nmachine-beat-realtime %s\n", double(std::max(longest, open)) / 1e6,
                    realtime ? "yes" : "no");
    }

private:
    struct Beat
    {
        qint64 last = nowNs();
        std::vector<Span> stops;
    };
    const int processors;
    std::mutex lock;
    bool realtime = true;
    qint64 longest = 0;
    std::vector<Beat> beats;
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;
};

// A span of the window's thread with the processor it was on at each end.
struct PlacedSpan
{
    Span span;
    int cpuBefore = -1;
    int cpuAfter = -1;
};

qint64 ownPart(const PlacedSpan &s, MachineBeat &machine)
{
    return uncovered(s.span, machine.stops(s.cpuBefore, s.cpuAfter));
}

// The window's beat: a timer in its event loop. Records the longest gap
// between two beats and how much of it the window's thread spent on a
// processor and waiting for one.
class Heartbeat
{
public:
    Heartbeat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(kHeartbeatMs);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = nowNs();
            const qint64 cpu = threadCpuNs();
            const qint64 delay = threadRunDelayNs();
            if (now - last > longest) {
                longest = now - last;
                longestCpu = cpu - lastCpu;
                longestDelay = delay - lastDelay;
            }
            last = now;
            lastCpu = cpu;
            lastDelay = delay;
        });
        timer.start();
    }
    void restart()
    {
        last = nowNs();
        lastCpu = threadCpuNs();
        lastDelay = threadRunDelayNs();
        longest = longestCpu = longestDelay = 0;
    }
    // The gap still open counts too: a stall that has not ended yet.
    void report() const
    {
        const qint64 now = nowNs();
        const bool openIsLongest = now - last > longest;
        std::printf("longest-stall-ms %.1f\nlongest-stall-cpu-ms %.1f\nlongest-stall-wait-ms %.1f\n",
                    double(std::max(now - last, longest)) / 1e6,
                    double(openIsLongest ? threadCpuNs() - lastCpu : longestCpu) / 1e6,
                    double(openIsLongest ? threadRunDelayNs() - lastDelay : longestDelay) / 1e6);
    }

private:
    QTimer timer;
    qint64 last = nowNs();
    qint64 lastCpu = 0;
    qint64 longest = 0;
    qint64 longestCpu = 0;
    qint64 lastDelay = 0;
    qint64 longestDelay = 0;
};

struct Options
{
    QString op;
    QString file;
    QString out;
    QString fakePing;
    int textMib = 50;
    bool switching = true;
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "zelvarix_stall: %s\n", what);
    std::fflush(stderr);
    _exit(1);
}

template<typename T>
T *find(QWidget *page, const char *name = nullptr, int nth = 0)
{
    const auto all = page->findChildren<T *>(name ? QString::fromLatin1(name) : QString());
    if (nth >= all.size())
        fail("a widget the operation needs is missing");
    return all.at(nth);
}

// Tells the fake ping what to print.
void setPingMode(const Options &o, const QByteArray &mode)
{
    QFile f(o.fakePing + QStringLiteral("/mode"));
    if (!f.open(QIODevice::WriteOnly) || f.write(mode) != mode.size())
        fail("cannot write the fake ping's mode");
}

// A traceroute that prints every hop a trace may have, 255, with names and
// three times each, as fast as it can, twenty times over: 5100 rows.
bool writeFakeTraceroute(const QString &path)
{
    QFile f(path);
    const QByteArray script = "#!/bin/sh\n"
                              "echo 'traceroute to 10.0.255.255 (10.0.255.255), 255 hops max, 60 byte packets'\n"
                              "for round in $(seq 20); do\n"
                              "  seq 255 | awk '{ printf \"%3d  hop%d.zelvarix.test (10.0.%d.%d)  0.%03d ms  "
                              "0.%03d ms  0.%03d ms\\n\", $1, $1, $1, $1, $1, $1 + 1, $1 + 2 }'\n"
                              "done\n";
    return f.open(QIODevice::WriteOnly) && f.write(script) == script.size()
        && f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// A loopback port that takes no more connections: the listener's queue is
// full and never emptied, so the kernel drops every further SYN unanswered.
quint16 blackHoledPort()
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listener, 0) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        fail("cannot listen on loopback");
    // Fill the accept queue (backlog 0 still admits one, and one more in flight).
    for (int i = 0; i < 3; ++i) {
        const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&a), sizeof a);
    }
    return ntohs(a.sin_port);
}

// Times every event the window's thread handles and keeps those of note with
// their handler, so that the longest one, less the machine's stops within it,
// tells the longest piece of the window's own work and where it was done. An
// event in which the thread waited for more events (the hash page runs a
// nested event loop) is left out: the events handled inside it count
// themselves.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        const int type = event->type();
        const QMetaObject *handler = receiver->metaObject();
        const QString name = receiver->objectName();
        waited.push_back(false);
        const int cpuBefore = sched_getcpu();
        const qint64 from = nowNs();
        const bool r = QApplication::notify(receiver, event);
        const qint64 to = nowNs();
        const bool hadWait = waited.back();
        waited.pop_back();
        if (!hadWait && recording && to - from > kHeartbeatNs) {
            events.push_back({{{from, to}, cpuBefore, sched_getcpu()},
                              handler->className() + (name.isEmpty() ? QByteArray() : '#' + name.toLatin1()) + '/' +
                                  QByteArray::number(type)});
        }
        return r;
    }
    void restartLongest()
    {
        if (!watching) {
            watching = true;
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                    [this] { std::fill(waited.begin(), waited.end(), true); });
        }
        events.clear();
        recording = true;
    }
    void reportLongest(MachineBeat &machine) const
    {
        qint64 longest = 0;
        QByteArray where = "-";
        for (const Event &e : events) {
            const qint64 own = ownPart(e.span, machine);
            if (own > longest) {
                longest = own;
                where = e.handler;
            }
        }
        std::printf("longest-work-ms %.1f\nlongest-work-in %s\n", double(longest) / 1e6, where.constData());
    }

private:
    struct Event
    {
        PlacedSpan span;
        QByteArray handler;
    };
    std::vector<bool> waited;
    std::vector<Event> events;
    bool recording = false;
    bool watching = false;
};

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs one operation in the real window and reports its longest stall."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("op"), QStringLiteral("the operation to run"), QStringLiteral("OPERATION")},
        {QStringLiteral("file"), QStringLiteral("the file it works on"), QStringLiteral("FILE")},
        {QStringLiteral("out"), QStringLiteral("where a converted file goes"), QStringLiteral("FILE")},
        {QStringLiteral("fake-ping"), QStringLiteral("folder of a stand-in ping, put first on the path"),
         QStringLiteral("DIR")},
        {QStringLiteral("text-mib"), QStringLiteral("size of the Base64 text"), QStringLiteral("M"), QStringLiteral("50")},
        {QStringLiteral("switch"), QStringLiteral("whether to switch pages meanwhile"), QStringLiteral("yes|no"),
         QStringLiteral("yes")},
    });
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        fail("unexpected argument");
    Options o;
    o.op = parser.value(QStringLiteral("op"));
    o.file = parser.value(QStringLiteral("file"));
    o.out = parser.value(QStringLiteral("out"));
    o.fakePing = parser.value(QStringLiteral("fake-ping"));
    o.textMib = parser.value(QStringLiteral("text-mib")).toInt();
    o.switching = parser.value(QStringLiteral("switch")) != QLatin1String("no");
    if (!o.fakePing.isEmpty())
        qputenv("PATH", o.fakePing.toLocal8Bit() + ':' + qgetenv("PATH"));
    // The trace page finds its program once, when the window is made.
    QTemporaryDir fakeTrace;
    if (o.op == QLatin1String("trace-hops")) {
        if (!fakeTrace.isValid() || !writeFakeTraceroute(fakeTrace.filePath(QStringLiteral("traceroute"))))
            fail("cannot write the fake traceroute");
        qputenv("PATH", fakeTrace.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    }

    MainWindow window;
    populateMainWindow(window);
    window.show();
    auto *stack = window.findChild<QStackedWidget *>();
    auto *group = window.findChild<QButtonGroup *>();
    const auto page = [stack](int index) { return stack->widget(index); };
    // A real event loop that sleeps between events, as the application's does.
    // (processEvents with a time limit never waits: it would spin and take a
    // processor from the operation it measures.)
    const auto wait = [](const std::function<bool()> &done) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start();
        if (!done())
            loop.exec();
    };
    const auto showPage = [group](int index) { group->button(index)->click(); };

    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents();
    Heartbeat heartbeat;
    MachineBeat machineBeat;

    // First time each page is shown: its polish and layout happen then.
    const auto cycleOnce = [&](int pauseMs) {
        for (int i = 1; i <= stack->count(); ++i) {
            showPage(i % stack->count());
            QElapsedTimer t;
            t.start();
            wait([&] { return t.elapsed() >= pauseMs; });
        }
    };
    if (o.op == QLatin1String("first-show")) {
        // A second after start, as a first click would come at the earliest.
        QElapsedTimer settle;
        settle.start();
        wait([&] { return settle.elapsed() >= kSettleMs; });
        heartbeat.restart();
        machineBeat.restart();
        app.restartLongest();
        cycleOnce(kSwitchMs);
        heartbeat.report();
        app.reportLongest(machineBeat);
        machineBeat.report();
        std::printf("operation-ms %d\n", stack->count() * kSwitchMs);
        std::fflush(stdout);
        _exit(0);
    }
    cycleOnce(10);

    std::function<void()> start;
    std::function<bool()> done;
    int home = 0;
    Base64FileJob *fileJob = nullptr;
    bool fileDone = false;
    if (o.op.startsWith(QLatin1String("idle-"))) {
        // Nothing to do for so many seconds: what the machine alone costs.
        home = 9;
        const qint64 seconds = o.op.mid(5).toInt();
        auto since = std::make_shared<QElapsedTimer>();
        start = [=] { since->start(); };
        done = [=] { return since->elapsed() >= seconds * 1000; };
    } else if (o.op.startsWith(QLatin1String("hash-"))) {
        home = 9;
        const int algorithm = o.op.mid(5).toInt();
        auto *button = find<QAbstractButton>(page(home), "primaryButton");
        start = [=] {
            find<QComboBox>(page(home))->setCurrentIndex(algorithm);
            find<QLineEdit>(page(home), "input")->setText(o.file);
            button->click();
        };
        done = [=] { return button->isEnabled(); };
    } else if (o.op == QLatin1String("base64-file-encode") || o.op == QLatin1String("base64-file-decode")) {
        home = 11;
        fileJob = page(home)->findChild<Base64FileJob *>();
        if (!fileJob)
            fail("no file job on the Base64 page");
        QObject::connect(fileJob, &Base64FileJob::finished, [&] { fileDone = true; });
        const auto direction = o.op.endsWith(QLatin1String("encode")) ? Base64File::Direction::Encode
                                                                      : Base64File::Direction::Decode;
        start = [=] {
            if (!fileJob->start(direction, o.file, o.out))
                fail("the file job did not start");
        };
        done = [&] { return fileDone; };
    } else if (o.op.startsWith(QLatin1String("base64-text-"))) {
        home = 11;
        auto *input = find<QPlainTextEdit>(page(home), "output", 0);
        // 50 MB of short lines, as a pasted document would be; or its encoding.
        const QString line = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. 0123456789\n");
        QString text = line.repeated(int((qsizetype(o.textMib) << 20) / line.toUtf8().size()));
        const int which = o.op == QLatin1String("base64-text-paste") ? -1
                          : o.op == QLatin1String("base64-text-encode") ? 0
                                                                        : 1;
        if (which == 1)
            text = QString::fromLatin1(text.toUtf8().toBase64());
        // Through the clipboard, as a person pastes.
        const auto paste = [input](const QString &pasted) {
            QGuiApplication::clipboard()->setText(pasted);
            input->setFocus();
            input->paste();
        };
        if (which >= 0)
            paste(text);
        auto *button = find<QAbstractButton>(page(home), "primaryButton", std::max(which, 0));
        start = [=] {
            if (which < 0)
                paste(text);
            else
                button->click();
        };
        // A large text is converted on a thread; the buttons wait for it.
        done = [=] { return button->isEnabled(); };
    } else if (o.op.startsWith(QLatin1String("ping-")) || o.op == QLatin1String("site-check")) {
        const bool site = o.op == QLatin1String("site-check");
        home = site ? 0 : 1;
        setPingMode(o, o.op.toLatin1());
        auto *button = find<QAbstractButton>(page(home), "primaryButton");
        start = [=] {
            find<QLineEdit>(page(home), site ? "addressEdit" : "input")->setText(QStringLiteral("127.0.0.1"));
            button->click();
        };
        done = [=] { return button->isEnabled(); };
    } else if (o.op == QLatin1String("dns")) {
        home = 2;
        auto *button = find<QAbstractButton>(page(home), "primaryButton");
        start = [=] {
            find<QLineEdit>(page(home), "input")->setText(QStringLiteral("multi.zelvarix.test"));
            button->click();
        };
        done = [=] { return button->isEnabled(); };
    } else if (o.op == QLatin1String("port")) {
        home = 4;
        const quint16 port = blackHoledPort();
        auto *button = find<QAbstractButton>(page(home), "primaryButton");
        start = [=] {
            find<QLineEdit>(page(home), "input")->setText(QStringLiteral("127.0.0.1"));
            find<QSpinBox>(page(home))->setValue(port);
            button->click();
        };
        done = [=] { return button->isEnabled(); };
    } else if (o.op == QLatin1String("port-list")) {
        // 1024 ports of loopback at once, most of them closed.
        home = 4;
        auto *button = find<QAbstractButton>(page(home), "portListButton");
        start = [=] {
            find<QLineEdit>(page(home), "input")->setText(QStringLiteral("127.0.0.1"));
            find<QLineEdit>(page(home), "portList")->setText(QStringLiteral("1-1024"));
            button->click();
        };
        done = [=] { return button->isEnabled(); };
    } else if (o.op == QLatin1String("trace-hops")) {
        home = 3;
        auto *button = find<QAbstractButton>(page(home), "primaryButton");
        start = [=] {
            find<QLineEdit>(page(home), "input")->setText(QStringLiteral("10.0.255.255"));
            button->click();
        };
        // Done when every hop is in the table, which may be read after the program ended.
        QAbstractItemModel *hops = find<QAbstractItemView>(page(home), "hopTable")->model();
        done = [=] { return button->isEnabled() && hops->rowCount() == 5100; };
    } else {
        fail("unknown operation");
    }

    showPage(home);
    QCoreApplication::processEvents();
    // Through the event loop, as a click would come.
    bool started = false;
    QElapsedTimer clock;
    QTimer::singleShot(0, [&] {
        clock.start();
        start();
        started = true;
    });
    QTimer switcher;
    switcher.setObjectName(QStringLiteral("pageSwitcher"));
    int next = home;
    QObject::connect(&switcher, &QTimer::timeout, [&] { showPage(next = (next + 1) % stack->count()); });
    heartbeat.restart();
    machineBeat.restart();
    app.restartLongest();
    if (o.switching)
        switcher.start(kSwitchMs);
    wait([&] { return started && done(); });
    const qint64 tookMs = clock.elapsed();
    heartbeat.report();
    app.reportLongest(machineBeat);
    machineBeat.report();
    std::printf("operation-ms %lld\n", static_cast<long long>(tookMs));
    std::fflush(stdout);
    _exit(0);
}
