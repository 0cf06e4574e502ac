// Starts the real executable with a chosen argv[0] and reads what it logged.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
