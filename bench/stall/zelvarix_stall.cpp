// The application's window with one operation running on it, and a heartbeat
// timer that records the longest time the event loop went without serving it.
//   zelvarix_stall --op NAME [--file PATH] [--out PATH] [--fake-ping DIR] [--text-mib M] [--switch no]
// Prints "longest-stall-ms", the processor time the GUI thread spent in that
// stall ("longest-stall-cpu-ms"), the time it waited for a processor then
// ("longest-stall-wait-ms"), the longest gap of a thread that only sleeps
// ("machine-longest-gap-ms") and "operation-ms" when the operation has ended.
// While it runs, the window switches to the next page every 100 ms, so that
// switching pages counts too. Every page has been shown once before the
// operation starts, except for the "first-show" operation, which measures that,
// a second after the window was shown.
#include "MainWindow.h"
#include "PageList.h"

#include "Base64File.h"
#include "Base64FileJob.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kHeartbeatMs = 5;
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

// Records the longest gap between two beats and how much of it the GUI
// thread spent working: on a busy machine a gap can also be time the thread
// waited for a processor, which the second figure tells apart.
class Heartbeat
{
public:
    Heartbeat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(kHeartbeatMs);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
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
        clock.start();
        timer.start();
    }
    void restart()
    {
        last = clock.nsecsElapsed();
        lastCpu = threadCpuNs();
        lastDelay = threadRunDelayNs();
        longest = longestCpu = longestDelay = 0;
    }
    // The gap still open counts too: a stall that has not ended yet.
    void report() const
    {
        const qint64 open = clock.nsecsElapsed() - last;
        const bool openIsLongest = open > longest;
        std::printf("longest-stall-ms %.1f\nlongest-stall-cpu-ms %.1f\nlongest-stall-wait-ms %.1f\n",
                    double(std::max(open, longest)) / 1e6,
                    double(openIsLongest ? threadCpuNs() - lastCpu : longestCpu) / 1e6,
                    double(openIsLongest ? threadRunDelayNs() - lastDelay : longestDelay) / 1e6);
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastCpu = 0;
    qint64 longest = 0;
    qint64 longestCpu = 0;
    qint64 lastDelay = 0;
    qint64 longestDelay = 0;
};

// The same beat kept by a plain thread that only sleeps: the longest gap it
// sees is the machine's own, a thread not woken in time for reasons that are
// not the window's (a virtual processor the host did not run, say).
class MachineBeat
{
public:
    MachineBeat()
        : worker([this] {
            while (!stopping.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kHeartbeatMs));
                const qint64 now = clock.nsecsElapsed();
                std::lock_guard<std::mutex> hold(lock);
                longest = std::max(longest, now - last);
                last = now;
            }
        })
    {
    }
    ~MachineBeat()
    {
        stopping = true;
        worker.join();
    }
    void restart()
    {
        std::lock_guard<std::mutex> hold(lock);
        last = clock.nsecsElapsed();
        longest = 0;
    }
    void report()
    {
        std::lock_guard<std::mutex> hold(lock);
        std::printf("machine-longest-gap-ms %.1f\n", double(std::max(longest, clock.nsecsElapsed() - last)) / 1e6);
    }

private:
    QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    std::mutex lock;
    qint64 last = 0;
    qint64 longest = 0;
    std::atomic<bool> stopping{false};
    std::thread worker;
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &key = args.at(i);
        const QString &value = args.at(i + 1);
        if (key == QLatin1String("--op"))
            o.op = value;
        else if (key == QLatin1String("--file"))
            o.file = value;
        else if (key == QLatin1String("--out"))
            o.out = value;
        else if (key == QLatin1String("--fake-ping"))
            o.fakePing = value;
        else if (key == QLatin1String("--text-mib"))
            o.textMib = value.toInt();
        else if (key == QLatin1String("--switch"))
            o.switching = value != QLatin1String("no");
        else
            fail("unknown option");
    }
    if (!o.fakePing.isEmpty())
        qputenv("PATH", o.fakePing.toLocal8Bit() + ':' + qgetenv("PATH"));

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
        cycleOnce(kSwitchMs);
        heartbeat.report();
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
    if (o.op.startsWith(QLatin1String("hash-"))) {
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
        if (which >= 0)
            input->setPlainText(text);
        auto *button = find<QAbstractButton>(page(home), "primaryButton", std::max(which, 0));
        start = [=] {
            if (which < 0)
                input->setPlainText(text);
            else
                button->click();
        };
        done = [] { return true; };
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
    int next = home;
    QObject::connect(&switcher, &QTimer::timeout, [&] { showPage(next = (next + 1) % stack->count()); });
    heartbeat.restart();
    machineBeat.restart();
    if (o.switching)
        switcher.start(kSwitchMs);
    wait([&] { return started && done(); });
    const qint64 tookMs = clock.elapsed();
    heartbeat.report();
    machineBeat.report();
    std::printf("operation-ms %lld\n", static_cast<long long>(tookMs));
    std::fflush(stdout);
    _exit(0);
}
