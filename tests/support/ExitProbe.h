#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>

#include <functional>

namespace testsupport {

// What a started exit probe printed, and how it ended after closing its window.
struct ProbeExit
{
    QByteArray out;
    QByteArray err;
    bool ended = false; // on its own within the budget; otherwise it was killed
    qint64 exitMs = 0;  // from the probe's "closing" to its end
};

// Reads the probe's output until it says "closing" (or startMs pass), calling
// `between` after every wait of up to pollMs; then gives the process budgetMs
// to end and kills it if it does not.
inline ProbeExit awaitProbeExit(QProcess &app, int startMs, int budgetMs, int pollMs = 100,
                                const std::function<void()> &between = {})
{
    ProbeExit result;
    QElapsedTimer clock;
    clock.start();
    while (!result.out.contains("closing") && clock.elapsed() < startMs) {
        const bool read = app.waitForReadyRead(pollMs);
        if (between)
            between();
        if (!read && app.state() == QProcess::NotRunning)
            break;
        result.out += app.readAllStandardOutput();
    }
    QElapsedTimer sinceClose;
    sinceClose.start();
    result.ended = app.state() == QProcess::NotRunning || app.waitForFinished(budgetMs);
    result.exitMs = sinceClose.elapsed();
    if (!result.ended) {
        app.kill();
        app.waitForFinished();
    }
    result.out += app.readAllStandardOutput();
    result.err = app.readAllStandardError();
    return result;
}

} // namespace testsupport
