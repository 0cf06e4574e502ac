// Starts the real executable with a chosen argv[0] and reads what it logged.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kExe = ZELVARIX_EXE;

struct Run
{
    QByteArray console; // everything the app wrote to stdout and stderr
};

// Runs the app with argv[0] replaced, in `cwd`, until `ready` holds or
// `maxMs` passes, then stops it.
Run runApp(const QByteArray &argv0, const QString &cwd, const QProcessEnvironment &env,
           const std::function<bool()> &ready, int maxMs = 8000)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/bash"),
            {QStringLiteral("-c"), QStringLiteral("exec -a \"$1\" \"$2\""), QStringLiteral("bash"),
             QString::fromLocal8Bit(argv0), QString::fromLocal8Bit(kExe)});
    if (!p.waitForStarted())
        return {};
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < maxMs && p.state() == QProcess::Running && !ready())
        QTest::qWait(50);
    // Give the window time to show and emit its start-up messages.
    QTest::qWait(300);
    p.terminate();
    p.waitForFinished(3000);
    return {p.readAll()};
}

QProcessEnvironment baseEnv()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_PLUGIN_PATH"));
    return env;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray expectedHeader(const QByteArray &argv0, const QByteArray &dir, const QByteArray &pluginPath)
{
    return "=== Zelvarix diagnostic ===\n"
           "argv[0]:            " + argv0 + "\n"
           "exe dir:            " + dir + "\n"
           "platforms dir:      MISSING\n"
           "platforms\\qwindows.dll: MISSING\n"
           "QT_PLUGIN_PATH:     " + pluginPath + "\n";
}

// A private X server, so that "the window shows" can be asked of X itself:
// with the log unusable the app leaves no other trace.
class XServer
{
public:
    XServer()
    {
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted())
            return;
        QElapsedTimer t;
        t.start();
        while (!server.canReadLine() && t.elapsed() < 10000)
            server.waitForReadyRead(200);
        const QByteArray number = server.readLine().trimmed();
        if (!number.isEmpty())
            display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~XServer()
    {
        server.terminate();
        server.waitForFinished(3000);
    }

    // True once a top-level window titled `title` is mapped and viewable.
    bool showsWindow(const QString &title) const
    {
        const QString tree = xwininfo({QStringLiteral("-root"), QStringLiteral("-tree")});
        const QRegularExpression line(QStringLiteral("(0x[0-9a-f]+) \"%1\": \\(\"")
                                          .arg(QRegularExpression::escape(title)));
        for (auto it = line.globalMatch(tree); it.hasNext();) {
            if (xwininfo({QStringLiteral("-id"), it.next().captured(1)}).contains(QLatin1String("IsViewable")))
                return true;
        }
        return false;
    }

    QString display;

private:
    QString xwininfo(const QStringList &args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xwininfo"), args);
        p.waitForFinished(5000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QProcess server;
};

const QString kTitle = QStringLiteral("Набор сетевых и системных инструментов");

// Starts the app as app/z in `cwd` on a private X server and waits until its
// window shows or `changed` tells that the log was written after all; then
// runs `settle`, checks that the window shows and the app still runs a
// moment later, and stops it.
void showWindowWithoutLog(const QString &cwd, const std::function<bool()> &changed,
                          const std::function<void()> &settle = {})
{
    XServer x;
    QVERIFY2(!x.display.isEmpty(), "Xvfb did not start (scripts/install-deps installs it)");
    QProcessEnvironment env = baseEnv();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display);
    // libxkbcommon-x11 passes strndup a name without a terminator, which
    // AddressSanitizer's strict string check reports although strndup stops
    // at the length it is given; everything else stays checked.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    asan.remove(QRegularExpression(QStringLiteral(":?strict_string_checks=[^:]*")));
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan);

    QProcess app;
    app.setWorkingDirectory(cwd);
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QStringLiteral("exec -a app/z \"$1\""),
                                            QStringLiteral("bash"), QString::fromLocal8Bit(kExe)});
    QVERIFY(app.waitForStarted());
    // A slow machine running the sanitizer build takes tens of seconds to
    // show the window; an app that ended says so at once, with its output.
    const auto waitFor = [&](const std::function<bool()> &done) {
        QElapsedTimer t;
        t.start();
        while (!done() && app.state() == QProcess::Running && t.elapsed() < 120000)
            QTest::qWait(100);
        return done();
    };
    const auto output = [&] { return QByteArray("app output: ") + app.readAll(); };
    QVERIFY2(waitFor([&] { return changed() || x.showsWindow(kTitle); }), output().constData());
    if (settle)
        settle();
    QVERIFY2(waitFor([&] { return x.showsWindow(kTitle); }), output().constData());
    // Still alive a moment later, with the window's first messages behind it.
    QTest::qWait(500);
    QCOMPARE(app.state(), QProcess::Running);
    app.terminate();
    QVERIFY(app.waitForFinished(5000));
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void headerIsWrittenBesideTheExecutable_data();
    void headerIsWrittenBesideTheExecutable();
    void noSeparatorMeansNoLog_data();
    void noSeparatorMeansNoLog();
    void secondStartTruncatesTheLog();
    void platformsDirectoryIsDetected();
    void startsWhenTheLogIsAPipe_data();
    void startsWhenTheLogIsAPipe();
    void refusesALinkedLog_data();
    void refusesALinkedLog();
    void twoInstancesKeepEveryLineWhole();
};

void TestStartup::headerIsWrittenBesideTheExecutable_data()
{
    QTest::addColumn<QByteArray>("argv0");
    QTest::addColumn<QByteArray>("dir");
    QTest::addColumn<QByteArray>("pluginPath");

    QTest::newRow("backslashes, plugin path unset") << QByteArray("C:\\tools\\app.exe") << QByteArray("C:\\tools") << QByteArray();
    QTest::newRow("both separators, later wins") << QByteArray("C:/a\\b/app.exe") << QByteArray("C:/a\\b") << QByteArray();
    QTest::newRow("plain relative path, plugin path set") << QByteArray("bin/zelvarix") << QByteArray("bin") << QByteArray("/opt/qt/plugins");
}

// The directories named by argv[0] are created inside a scratch working
// directory, so a backslash is just a character of a folder name here.
void TestStartup::headerIsWrittenBesideTheExecutable()
{
    QFETCH(QByteArray, argv0);
    QFETCH(QByteArray, dir);
    QFETCH(QByteArray, pluginPath);

    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    QVERIFY(QDir(cwd.path()).mkpath(QString::fromLocal8Bit(dir)));
    const QString log = cwd.path() + QLatin1Char('/') + QString::fromLocal8Bit(dir) + QStringLiteral("/Zelvarix.log");

    QProcessEnvironment env = baseEnv();
    if (!pluginPath.isEmpty())
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QString::fromLocal8Bit(pluginPath));

    const QByteArray header = expectedHeader(argv0, dir, pluginPath);
    const Run run = runApp(argv0, cwd.path(), env, [&] { return readFile(log).contains("propagateSizeHints"); });

    const QByteArray text = readFile(log);
    QVERIFY2(text.startsWith(header), text.constData());
    // The offscreen plug-in warns when the window is shown: that message
    // lands in the log as one line and nothing reaches the console.
    QVERIFY2(text.contains("\nThis plugin does not support propagateSizeHints()\n"), text.constData());
    QCOMPARE(run.console, QByteArray());
}

void TestStartup::noSeparatorMeansNoLog_data()
{
    QTest::addColumn<QByteArray>("argv0");
    QTest::newRow("no separator") << QByteArray("app.exe");
    QTest::newRow("separator first") << QByteArray("/zelvarix-test-app");
}

void TestStartup::noSeparatorMeansNoLog()
{
    QFETCH(QByteArray, argv0);
    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    const bool rootLogBefore = QFile::exists(QStringLiteral("/Zelvarix.log"));

    const Run run = runApp(argv0, cwd.path(), baseEnv(), [] { return false; }, 1500);

    QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QFile::exists(QStringLiteral("/Zelvarix.log")), rootLogBefore);
    // Messages are dropped, not sent to the console.
    QCOMPARE(run.console, QByteArray());
}

void TestStartup::secondStartTruncatesTheLog()
{
    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    QVERIFY(QDir(cwd.path()).mkdir(QStringLiteral("app")));
    const QString log = cwd.filePath(QStringLiteral("app/Zelvarix.log"));
    {
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    const QByteArray header = expectedHeader("app/z", "app", QByteArray());
    runApp("app/z", cwd.path(), baseEnv(), [&] { return readFile(log).startsWith(header); });
    const QByteArray text = readFile(log);
    QVERIFY(text.startsWith(header));
    QVERIFY(!text.contains('x' + QByteArray("xxx")));
}

void TestStartup::platformsDirectoryIsDetected()
{
    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    QVERIFY(QDir(cwd.path()).mkpath(QStringLiteral("app/platforms")));
    const QString log = cwd.filePath(QStringLiteral("app/Zelvarix.log"));
    runApp("app/z", cwd.path(), baseEnv(), [&] { return readFile(log).count('\n') >= 6; });
    const QByteArrayList lines = readFile(log).split('\n');
    QVERIFY(lines.size() >= 6);
    QCOMPARE(lines[3], QByteArray("platforms dir:      present"));
    QCOMPARE(lines[4], QByteArray("platforms\\qwindows.dll: MISSING"));
}

void TestStartup::startsWhenTheLogIsAPipe_data()
{
    QTest::addColumn<bool>("withReader");
    // Opening a FIFO for writing waits for a reader: start-up hung in open.
    QTest::newRow("FIFO without a reader") << false;
    // A reader that leaves turned the next log line into a fatal SIGPIPE.
    QTest::newRow("FIFO whose reader takes a few bytes and leaves") << true;
}

void TestStartup::startsWhenTheLogIsAPipe()
{
    QFETCH(bool, withReader);
    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    QVERIFY(QDir(cwd.path()).mkdir(QStringLiteral("app")));
    const QByteArray fifo = cwd.filePath(QStringLiteral("app/Zelvarix.log")).toLocal8Bit();
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);

    // The test is the reader: present before the app opens the log, it takes
    // at most ten bytes and leaves.
    const int reader = withReader ? ::open(fifo.constData(), O_RDONLY | O_NONBLOCK) : -1;
    QVERIFY(!withReader || reader >= 0);
    int taken = 0;
    const auto takeSome = [&] {
        char buffer[10];
        const ssize_t got = reader >= 0 ? ::read(reader, buffer, sizeof buffer - size_t(taken)) : 0;
        taken += got > 0 ? int(got) : 0;
        return taken > 0;
    };

    showWindowWithoutLog(cwd.path(), takeSome, [&] {
        if (reader >= 0)
            ::close(reader);
    });
    if (QTest::currentTestFailed())
        return;

    // The pipe was refused before anything was written to it.
    QCOMPARE(taken, 0);
}

void TestStartup::refusesALinkedLog_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("targetExists");

    // Emptying through either kind of link loses another file's data.
    QTest::newRow("symbolic link to a file with data") << QStringLiteral("symbolic") << true;
    QTest::newRow("hard link of a file with data") << QStringLiteral("hard") << true;
    // Creating through a dangling link puts a file where the link points.
    QTest::newRow("symbolic link to a missing file") << QStringLiteral("symbolic") << false;
}

// The other name stays as it was and the program starts without a log.
void TestStartup::refusesALinkedLog()
{
    QFETCH(QString, link);
    QFETCH(bool, targetExists);
    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    QVERIFY(QDir(cwd.path()).mkdir(QStringLiteral("app")));
    const QString log = cwd.filePath(QStringLiteral("app/Zelvarix.log"));
    const QString other = cwd.filePath(QStringLiteral("notes.txt"));
    const QByteArray data = "someone else's notes\n";
    if (targetExists) {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(data), qint64(data.size()));
    }
    if (link == QLatin1String("hard"))
        QVERIFY(::link(QFile::encodeName(other).constData(), QFile::encodeName(log).constData()) == 0);
    else
        QVERIFY(::symlink("../notes.txt", QFile::encodeName(log).constData()) == 0);

    showWindowWithoutLog(cwd.path(), [&] { return readFile(other) != (targetExists ? data : QByteArray()); });
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(QFile::exists(other), targetExists);
    QCOMPARE(readFile(other), targetExists ? data : QByteArray());
    QCOMPARE(QFileInfo(log).isSymLink(), link == QLatin1String("symbolic"));
}

// Both instances truncate at start and then append: every line of the file is
// a whole line of one of them, and the header of one start is complete.
void TestStartup::twoInstancesKeepEveryLineWhole()
{
    const QByteArray message = "This plugin does not support propagateSizeHints()";
    // Two spellings of one directory give two headers of different lengths.
    const QByteArrayList argv0s = {"app/z", "app/./second-instance"};
    const QByteArrayList dirs = {"app", "app/."};
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir cwd;
        QVERIFY(cwd.isValid());
        QVERIFY(QDir(cwd.path()).mkdir(QStringLiteral("app")));
        const QString log = cwd.filePath(QStringLiteral("app/Zelvarix.log"));

        QList<QByteArrayList> headers;
        QList<QProcess *> apps;
        for (int i = 0; i < 2; ++i) {
            headers << expectedHeader(argv0s[i], dirs[i], QByteArray()).split('\n').mid(0, 6);
            auto *p = new QProcess(this);
            p->setWorkingDirectory(cwd.path());
            p->setProcessEnvironment(baseEnv());
            apps << p;
        }
        for (int i = 0; i < 2; ++i)
            apps[i]->start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QStringLiteral("exec -a \"$1\" \"$2\""),
                                                         QStringLiteral("bash"), QString::fromLocal8Bit(argv0s[i]),
                                                         QString::fromLocal8Bit(kExe)});
        QTRY_VERIFY_WITH_TIMEOUT(readFile(log).contains(message + '\n'), 10000);
        QTest::qWait(500);
        for (QProcess *p : apps) {
            p->terminate();
            p->waitForFinished(3000);
            delete p;
        }

        const QByteArray text = readFile(log);
        QVERIFY2(text.endsWith('\n'), text.constData());
        QVERIFY2(!text.contains('\0'), "a hole left by a write at a stale offset");
        QByteArrayList lines = text.split('\n');
        lines.removeLast();
        // Any line with a piece of a header line or of the window's message
        // must be exactly such a line (Qt may add lines of its own).
        const QByteArrayList markers = {"=== Zelvarix", "argv[0]:", "exe dir:", "platforms dir:",
                                        "qwindows.dll:", "QT_PLUGIN_PATH:", "propagateSizeHints"};
        for (const QByteArray &line : lines) {
            bool marked = false;
            for (const QByteArray &marker : markers)
                marked = marked || line.contains(marker);
            bool whole = line == message;
            for (const QByteArrayList &header : headers)
                whole = whole || header.contains(line);
            QVERIFY2(!marked || whole, (QByteArray("split or fused line: ") + line).constData());
        }
        // One start's header is all there, in order. The later start empties
        // the file just before it writes its header, so a line the other
        // start's Qt prints at that moment may come first.
        QVERIFY2(lines.contains(headers[0][0]), text.constData());
        bool oneWhole = false;
        for (const QByteArrayList &header : headers) {
            int at = 0;
            for (const QByteArray &line : lines)
                if (at < header.size() && line == header[at])
                    ++at;
            oneWhole = oneWhole || at == header.size();
        }
        QVERIFY2(oneWhole, text.constData());
    }
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
