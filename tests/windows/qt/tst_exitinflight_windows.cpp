// Closes the real window while a page's work runs and watches the process from
// outside: it must end promptly with code 0, and no program it started (as
// the probe lists them) may outlive it.
#include "ExitProbe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <windows.h>

using namespace testsupport;

namespace {

const QString kProbe = QStringLiteral(ZELVARIX_EXIT_PROBE);
// The Linux budget is 2 s; Wine takes about a second more to end any process
// (2.03 to 2.06 s measured here for every row), so 3 s under Wine.
constexpr int kExitBudgetMs = 3000;
constexpr int kStartMs = 30000;

struct Process
{
    DWORD pid = 0;
    QString name;
};

bool stillRunning(const Process &process)
{
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.pid);
    if (!handle)
        return false;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
    CloseHandle(handle);
    return running;
}

} // namespace

class TestExitInFlightWindows : public QObject
{
    Q_OBJECT

private slots:
    void closingEndsTheWork_data();
    void closingEndsTheWork();
};

void TestExitInFlightWindows::closingEndsTheWork_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("program"); // the program the page must have started, or empty

    QTest::newRow("site check pinging loopback")
        << QStringLiteral("Проверка сайта") << QStringLiteral("127.0.0.1") << QStringLiteral("ping.exe");
    QTest::newRow("ping page pinging loopback")
        << QStringLiteral("Ping") << QStringLiteral("127.0.0.1") << QStringLiteral("ping.exe");
    QTest::newRow("hash of an 8 GiB file") << QStringLiteral("Хеш файлов") << QString() << QString();
}

void TestExitInFlightWindows::closingEndsTheWork()
{
    QFETCH(QString, page);
    QFETCH(QString, input);
    QFETCH(QString, program);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The log is written beside the executable, so the probe runs from this folder.
    const QString exe = dir.filePath(QStringLiteral("zelvarix.exe"));
    QVERIFY(QFile::copy(kProbe, exe));
    if (input.isEmpty()) {
        input = QDir::toNativeSeparators(dir.filePath(QStringLiteral("large.bin")));
        QFile large(input);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(qint64(8) << 30));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELVARIX_PROBE_PAGE"), page);
    env.insert(QStringLiteral("ZELVARIX_PROBE_INPUT"), input);
    env.insert(QStringLiteral("ZELVARIX_PROBE_CHILD"), program.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(exe, {});
    QVERIFY2(app.waitForStarted(), qPrintable(app.errorString()));

    const ProbeExit probe = awaitProbeExit(app, kStartMs, kExitBudgetMs);
    const QByteArray &out = probe.out;
    const bool ended = probe.ended;
    const qint64 exitMs = probe.exitMs;
    const QByteArray report = "stdout:\n" + out + "\nstderr:\n" + probe.err;

    QVERIFY2(out.contains("busy") && out.contains("closing"), report.constData());
    QVERIFY2(!out.contains("error"), report.constData());
    QList<Process> started;
    for (const QByteArray &line : out.split('\n')) {
        const QByteArrayList words = line.trimmed().split(' ');
        if (words.size() == 3 && words.at(0) == "child")
            started.append({static_cast<DWORD>(words.at(1).toULong()), QString::fromUtf8(words.at(2))});
    }
    if (!program.isEmpty()) {
        const bool seen =
            std::any_of(started.cbegin(), started.cend(), [&](const Process &p) { return p.name == program; });
        QVERIFY2(seen, report.constData());
    }
    QVERIFY2(ended, qPrintable(QStringLiteral("still running %1 ms after the window was closed\n%2")
                                   .arg(exitMs).arg(QString::fromLocal8Bit(report))));
    qInfo("%s: process ended %lld ms after the window was closed", QTest::currentDataTag(), exitMs);
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

    for (const Process &child : std::as_const(started))
        QVERIFY2(!stillRunning(child), qPrintable(child.name + QStringLiteral(" outlived the application")));
}

QTEST_GUILESS_MAIN(TestExitInFlightWindows)
#include "tst_exitinflight_windows.moc"
