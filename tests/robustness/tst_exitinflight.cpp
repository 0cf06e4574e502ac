// Closes the real window while each kind of page work is still running and
// watches the process from outside: it must end within two seconds, leave no
// program it started running, log no Qt warning and raise no sanitizer report.
#include "ExitProbe.h"
#include "NetworkIsolation.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <csignal>

using namespace testsupport;

namespace {

const QString kProbe = QStringLiteral(ZELVARIX_EXIT_PROBE);
constexpr int kExitBudgetMs = 2000;
constexpr int kStartMs = 30000;
// Names under slow.test are forwarded here, where nothing ever answers.
constexpr quint16 kSilentResolverPort = 5354;
// What the offscreen platform of the tests says when the window is shown; it
// is the test platform's notice, not the application's.
const QByteArray kOffscreenNotice = "This plugin does not support propagateSizeHints()";

// The process is gone, a zombie waiting to be reaped, or its pid now names
// another program.
bool stillRunning(const ProbeChild &child)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(child.pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    const char state = close > 0 && close + 2 < text.size() ? text.at(close + 2) : '?';
    if (state == 'Z' || state == 'X')
        return false;
    const qsizetype open = text.indexOf('(');
    return text.mid(open + 1, close - open - 1) == child.name;
}

} // namespace

class TestExitInFlight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void closingEndsTheWork_data();
    void closingEndsTheWork();

private:
    QUdpSocket silentResolver;
    // The listeners and fillers of a row's silent ports, dropped after the row.
    QObject silentPorts;
    QList<ProbeChild> started;
};

void TestExitInFlight::initTestCase()
{
    const QString problem = networkIsolationProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(QFile::exists(kProbe));
    QVERIFY(silentResolver.bind(QHostAddress::LocalHost, kSilentResolverPort));
}

// A program that outlived a failed row is ended here, so it cannot disturb the next.
void TestExitInFlight::cleanup()
{
    for (const ProbeChild &child : std::as_const(started))
        if (stillRunning(child))
            ::kill(static_cast<pid_t>(child.pid), SIGKILL);
    started.clear();
    qDeleteAll(silentPorts.children());
}

void TestExitInFlight::closingEndsTheWork_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("input");
    // What the row prepares: "", "trace program", "trace program with helpers",
    // "sparse file", "sparse file, every algorithm", "silent ports".
    QTest::addColumn<QString>("work");
    QTest::addColumn<QByteArray>("program"); // the program the page must have started, or empty

    QTest::newRow("site check pinging loopback")
        << QStringLiteral("Проверка сайта") << QStringLiteral("127.0.0.1") << QString() << QByteArray("ping");
    QTest::newRow("ping page pinging loopback")
        << QStringLiteral("Ping") << QStringLiteral("127.0.0.1") << QString() << QByteArray("ping");
    QTest::newRow("trace page with a route that never ends")
        << QStringLiteral("Трассировка") << QStringLiteral("127.0.0.1") << QStringLiteral("trace program")
        << QByteArray("sleep");
    // One helper in a session of its own, one forked twice away from its
    // parent: neither is in the program's group any more.
    QTest::newRow("trace program whose helpers left its group")
        << QStringLiteral("Трассировка") << QStringLiteral("127.0.0.1") << QStringLiteral("trace program with helpers")
        << QByteArray("sleep");
    QTest::newRow("DNS query of a name that never answers")
        << QStringLiteral("DNS") << QStringLiteral("host.slow.test") << QString() << QByteArray();
    QTest::newRow("port check of a name that never resolves")
        << QStringLiteral("Проверка портов") << QStringLiteral("host.slow.test") << QString() << QByteArray();
    QTest::newRow("port list with 64 attempts in flight")
        << QStringLiteral("Проверка портов") << QStringLiteral("127.0.0.1") << QStringLiteral("silent ports")
        << QByteArray();
    QTest::newRow("hash of an 8 GiB file")
        << QStringLiteral("Хеш файлов") << QString() << QStringLiteral("sparse file") << QByteArray();
    // Several threads read and digest at once; every one must be gone in time.
    QTest::newRow("every digest of an 8 GiB file")
        << QStringLiteral("Хеш файлов") << QString() << QStringLiteral("sparse file, every algorithm") << QByteArray();
}

void TestExitInFlight::closingEndsTheWork()
{
    QFETCH(QString, page);
    QFETCH(QString, input);
    QFETCH(QString, work);
    QFETCH(QByteArray, program);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The log is written beside argv[0], so the probe runs from this folder.
    const QString exe = dir.filePath(QStringLiteral("zelvarix"));
    QVERIFY(QFile::link(kProbe, exe));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A desktop session always has one; without it Qt warns before the first page is built.
    const QString runtimeDir = dir.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir(dir.path()).mkdir(runtimeDir));
    QVERIFY(QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);

    const QStringList helperFiles{dir.filePath(QStringLiteral("session.pid")), dir.filePath(QStringLiteral("daemon.pid"))};
    if (work.startsWith(QLatin1String("trace program"))) {
        // Found before the system's route-trace programs; it never finishes.
        QByteArray helpers;
        if (work.endsWith(QLatin1String("helpers"))) {
            helpers = QStringLiteral("setsid sh -c 'echo $$ > \"$0\"; exec sleep 600' '%1' &\n"
                                     "( setsid sh -c 'echo $$ > \"$0\"; exec sleep 600' '%2' & )\n"
                                     "while [ ! -s '%1' ] || [ ! -s '%2' ]; do sleep 0.02; done\n")
                          .arg(helperFiles.at(0), helperFiles.at(1))
                          .toUtf8();
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
        QVERIFY(writeExecutable(dir.filePath(QStringLiteral("bin/traceroute")),
                                "#!/bin/sh\n" + helpers + "echo ' 1  first hop'\nexec sleep 600\n"));
        env.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    } else if (work == QLatin1String("silent ports")) {
        // More ports than run at once, each dropping connection requests: a
        // listener that never accepts, its one-place queue taken.
        QStringList ports;
        for (int i = 0; i < 70; ++i) {
            auto *server = new QTcpServer(&silentPorts);
            server->setListenBacklogSize(0);
            QVERIFY(server->listen(QHostAddress::LocalHost));
            server->pauseAccepting();
            auto *filler = new QTcpSocket(&silentPorts);
            filler->connectToHost(QHostAddress::LocalHost, server->serverPort());
            QVERIFY(filler->waitForConnected(3000));
            ports << QString::number(server->serverPort());
        }
        env.insert(QStringLiteral("ZELVARIX_PROBE_LIST"), ports.join(QLatin1Char(',')));
    } else if (work.startsWith(QLatin1String("sparse file"))) {
        // Sparse: eight gibibytes to read that take no disk space.
        input = dir.filePath(QStringLiteral("large.bin"));
        QVERIFY(makeSparseFile(input, qint64(8) << 30));
        if (work.endsWith(QLatin1String("every algorithm")))
            env.insert(QStringLiteral("ZELVARIX_PROBE_TICK"), QStringLiteral("allAlgorithms"));
    }

    QProcess app;
    QVERIFY2(startProbe(app, exe, env, page, input, !program.isEmpty()), qPrintable(app.errorString()));

    const ProbeExit probe = awaitProbeExit(app, kStartMs, kExitBudgetMs);
    // Kept before any check, so that cleanup() ends what a failed row leaves running.
    started = probeChildren(probe.out);
    if (work.endsWith(QLatin1String("helpers"))) {
        for (const QString &path : helperFiles) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            started.append({file.readAll().trimmed().toLongLong(), QByteArray("sleep")});
        }
    }
    verifyEndedInTime(app, probe, started, program, stillRunning);
    if (QTest::currentTestFailed())
        return;
    const QByteArray &err = probe.err;

    // The sanitizers write their reports here; the application itself writes nothing.
    for (const char *mark : {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer"})
        QVERIFY2(!err.contains(mark), err.constData());
    QVERIFY2(err.isEmpty(), err.constData());

    QFile log(dir.filePath(QStringLiteral("Zelvarix.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArrayList logLines = log.readAll().split('\n');
    QVERIFY(logLines.size() > 6);
    for (qsizetype i = 6; i < logLines.size(); ++i) {
        const QByteArray &line = logLines.at(i);
        QVERIFY2(line.isEmpty() || line == kOffscreenNotice, logLines.join('\n').constData());
    }
}

QTEST_GUILESS_MAIN(TestExitInFlight)
#include "tst_exitinflight.moc"
