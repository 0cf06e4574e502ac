#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <functional>

namespace testsupport {

// Starts the probe `exe` on `page` with the typed `input`; with `wantsChild`
// it waits for the page's program to run before it closes the window.
[[nodiscard]] inline bool startProbe(QProcess &app, const QString &exe, QProcessEnvironment env,
                                     const QString &page, const QString &input, bool wantsChild)
{
    env.insert(QStringLiteral("ZELVARIX_PROBE_PAGE"), page);
    env.insert(QStringLiteral("ZELVARIX_PROBE_INPUT"), input);
    env.insert(QStringLiteral("ZELVARIX_PROBE_CHILD"), wantsChild ? QStringLiteral("1") : QStringLiteral("0"));
    app.setProcessEnvironment(env);
    app.start(exe, {});
    return app.waitForStarted();
}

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

// A program the probe started, as it listed it: "child <pid> <name>".
struct ProbeChild
{
    qint64 pid = 0;
    QByteArray name;
};

inline QList<ProbeChild> probeChildren(const QByteArray &out)
{
    QList<ProbeChild> children;
    for (const QByteArray &line : out.split('\n')) {
        const QByteArrayList words = line.trimmed().split(' ');
        if (words.size() == 3 && words.at(0) == "child")
            children.append({words.at(1).toLongLong(), words.at(2)});
    }
    return children;
}

// What closing the window while the work runs must come to on every system:
// the probe saw the work start and the window close and met no error, it
// started `program` (when one is named), it ended on its own within the budget
// with code 0, and none of `children` outlived it. A failure fails the current
// test; the caller checks QTest::currentTestFailed() before going on.
inline void verifyEndedInTime(const QProcess &app, const ProbeExit &probe, const QList<ProbeChild> &children,
                              const QByteArray &program,
                              const std::function<bool(const ProbeChild &)> &stillRunning)
{
    const QByteArray report = "stdout:\n" + probe.out + "\nstderr:\n" + probe.err;
    QByteArrayList lines;
    for (const QByteArray &line : probe.out.split('\n'))
        lines.append(line.trimmed());
    QVERIFY2(lines.contains("busy") && lines.contains("closing"), report.constData());
    QVERIFY2(!probe.out.contains("error"), report.constData());
    if (!program.isEmpty()) {
        const bool found = std::any_of(children.cbegin(), children.cend(),
                                       [&](const ProbeChild &c) { return c.name == program; });
        QVERIFY2(found, report.constData());
    }

    QVERIFY2(probe.ended, qPrintable(QStringLiteral("still running %1 ms after the window was closed\n%2")
                                         .arg(probe.exitMs).arg(QString::fromLocal8Bit(report))));
    qInfo("%s: process ended %lld ms after the window was closed", QTest::currentDataTag(), probe.exitMs);
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

    for (const ProbeChild &child : children)
        QVERIFY2(!stillRunning(child), qPrintable(QStringLiteral("%1 (pid %2) outlived the application")
                                                       .arg(QString::fromLatin1(child.name)).arg(child.pid)));
}

} // namespace testsupport
