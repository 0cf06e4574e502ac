// Closes the real window while a page's work runs and watches the process from
// outside: it must end promptly with code 0, and no program it started (as
// the probe lists them) may outlive it.
#include "ExitProbe.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace testsupport;

namespace {

const QString kProbe = QStringLiteral(ZELVARIX_EXIT_PROBE);
// The Linux budget is 2 s; Wine takes about a second more to end any process
// (2.03 to 2.06 s measured here for every row), so 3 s under Wine.
constexpr int kExitBudgetMs = 3000;
constexpr int kStartMs = 30000;

bool stillRunning(const ProbeChild &process)
{
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process.pid));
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
    QTest::addColumn<QByteArray>("program"); // the program the page must have started, or empty
    QTest::addColumn<QString>("tick");       // a check box ticked before the start, or empty

    QTest::newRow("site check pinging loopback")
        << QStringLiteral("Проверка сайта") << QStringLiteral("127.0.0.1") << QByteArray("ping.exe") << QString();
    QTest::newRow("ping page pinging loopback")
        << QStringLiteral("Ping") << QStringLiteral("127.0.0.1") << QByteArray("ping.exe") << QString();
    QTest::newRow("hash of an 8 GiB file") << QStringLiteral("Хеш файлов") << QString() << QByteArray() << QString();
    QTest::newRow("every digest of an 8 GiB file")
        << QStringLiteral("Хеш файлов") << QString() << QByteArray() << QStringLiteral("allAlgorithms");
}

void TestExitInFlightWindows::closingEndsTheWork()
{
    QFETCH(QString, page);
    QFETCH(QString, input);
    QFETCH(QByteArray, program);
    QFETCH(QString, tick);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The log is written beside the executable, so the probe runs from this folder.
    const QString exe = dir.filePath(QStringLiteral("zelvarix.exe"));
    QVERIFY(QFile::copy(kProbe, exe));
    if (input.isEmpty()) {
        input = QDir::toNativeSeparators(dir.filePath(QStringLiteral("large.bin")));
        QVERIFY(makeSparseFile(input, qint64(8) << 30));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!tick.isEmpty())
        env.insert(QStringLiteral("ZELVARIX_PROBE_TICK"), tick);
    QProcess app;
    QVERIFY2(startProbe(app, exe, env, page, input, !program.isEmpty()),
             qPrintable(app.errorString()));

    const ProbeExit probe = awaitProbeExit(app, kStartMs, kExitBudgetMs);
    verifyEndedInTime(app, probe, probeChildren(probe.out), program, stillRunning);
}

QTEST_GUILESS_MAIN(TestExitInFlightWindows)
#include "tst_exitinflight_windows.moc"
