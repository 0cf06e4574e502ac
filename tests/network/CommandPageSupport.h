#pragma once

// What the tests of the pages that run a console program share.

#include "CommandPage.h"
#include "ProgramCommand.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <optional>
#include <unistd.h>

namespace commandpage {

constexpr int kRunMs = 30000;
// The most the window's own work may take between two turns of its event
// loop, and the most a turn may wait on the clock of a machine shared with
// other work. The sanitizer pass runs the same work unoptimised and checks
// every access, several times slower: it is there for memory faults.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kOwnWorkMs = 400;
constexpr qint64 kTurnMs = 1500;
#else
constexpr qint64 kOwnWorkMs = 50;
constexpr qint64 kTurnMs = 250;
#endif
inline const QString kFinishedOk = QStringLiteral("— Завершено (код 0) —");

// Runs a real program with the trace page's argument rule.
class FixedProgramPage : public CommandPage
{
public:
    explicit FixedProgramPage(const QString &programPath)
        : CommandPage(QStringLiteral("Fixed"), QString(), QString())
        , path(programPath)
    {
    }
    QString program() const override { return path; }
    QStringList arguments(const QString &host) const override { return traceArguments(path, host); }

private:
    QString path;
};

struct Widgets
{
    QLineEdit *input;
    QPushButton *button;
    QPlainTextEdit *output;
};

inline Widgets widgetsOf(const CommandPage &page)
{
    return {page.findChild<QLineEdit *>(QStringLiteral("input")),
            page.findChild<QPushButton *>(QStringLiteral("primaryButton")),
            page.findChild<QPlainTextEdit *>(QStringLiteral("output"))};
}

// Types `host`, clicks the button and waits until the page is idle again.
inline void runAndWait(const Widgets &w, const QString &host)
{
    w.input->setText(host);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
}

// How long the window goes without handling events, told by a timer that
// should fire every 10 ms: in time on the clock, and in processor time the
// window's thread spent in between, which a machine busy with other work
// does not stretch.
struct StallMeter
{
    QElapsedTimer clock;
    QTimer heartbeat;
    qint64 lastBeat = 0;
    qint64 longest = 0;
    qint64 lastBusyUs = 0;
    qint64 longestBusyUs = 0;

    static qint64 threadTimeUs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

    StallMeter()
    {
        heartbeat.setInterval(10);
        QObject::connect(&heartbeat, &QTimer::timeout, &heartbeat, [this] {
            const qint64 now = clock.elapsed();
            longest = qMax(longest, now - lastBeat);
            lastBeat = now;
            const qint64 busy = threadTimeUs();
            longestBusyUs = qMax(longestBusyUs, busy - lastBusyUs);
            lastBusyUs = busy;
        });
        clock.start();
        lastBusyUs = threadTimeUs();
        heartbeat.start();
    }
    qint64 longestStall() const { return qMax(longest, clock.elapsed() - lastBeat); }
    // The most processor time the window's thread spent between two beats, in ms.
    qint64 longestBusyMs() const { return longestBusyUs / 1000; }
};

// How one run went for the window, measured from the click that started it.
struct MeasuredRun
{
    qint64 totalMs = 0;
    qint64 longestStallMs = 0;
    qint64 longestBusyMs = 0;
};

// Clicks the run button with a heartbeat on and waits until the page is idle
// again; nothing if it is not within `timeoutMs`.
inline std::optional<MeasuredRun> runMeasured(const Widgets &w, int timeoutMs)
{
    StallMeter meter;
    QTest::mouseClick(w.button, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return w.button->isEnabled(); }, timeoutMs))
        return std::nullopt;
    return MeasuredRun{meter.clock.elapsed(), meter.longestStall(), meter.longestBusyMs()};
}

// Resident memory of this process in bytes, or -1.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace commandpage
