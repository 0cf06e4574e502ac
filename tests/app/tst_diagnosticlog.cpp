#include "DiagnosticLog.h"

#include <QTemporaryDir>
#include <QTest>

class TestDiagnosticLog : public QObject
{
    Q_OBJECT

private slots:
    void executableDirectory_data();
    void executableDirectory();
    void headerLinesReportPluginFiles();
    void headerLinesCopyRawBytes();
    void headerPathsAreUtf8();
};

void TestDiagnosticLog::executableDirectory_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QString>("dir");

    QTest::newRow("windows backslashes") << "C:\\tools\\app.exe" << "C:\\tools";
    QTest::newRow("both kinds, backslash later") << "C:/a\\b/app.exe" << "C:/a\\b";
    QTest::newRow("both kinds, slash later") << "C:\\a/b\\c/app" << "C:\\a/b\\c";
    QTest::newRow("unix path") << "/usr/bin/zelvarix" << "/usr/bin";
    QTest::newRow("relative path") << "./zelvarix" << ".";
    QTest::newRow("no separator") << "app.exe" << "";
    QTest::newRow("separator first") << "/app" << "";
    QTest::newRow("backslash first") << "\\app" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("cyrillic folder") << "/home/пользователь/zelvarix" << "/home/пользователь";
}

void TestDiagnosticLog::executableDirectory()
{
    QFETCH(QString, argv0);
    QFETCH(QString, dir);
    QCOMPARE(DiagnosticLog::executableDirectory(argv0), dir);
}

void TestDiagnosticLog::headerLinesReportPluginFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qunsetenv("QT_PLUGIN_PATH");

    QByteArrayList lines = DiagnosticLog::headerLines("x", dir.path());
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QByteArray("=== Zelvarix diagnostic ===\n"));
    QCOMPARE(lines[3], QByteArray("platforms dir:      MISSING\n"));
    QCOMPARE(lines[4], QByteArray("platforms\\qwindows.dll: MISSING\n"));
    QCOMPARE(lines[5], QByteArray("QT_PLUGIN_PATH:     \n"));

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("platforms")));
    lines = DiagnosticLog::headerLines("x", dir.path());
    QCOMPARE(lines[3], QByteArray("platforms dir:      present\n"));
    QCOMPARE(lines[4], QByteArray("platforms\\qwindows.dll: MISSING\n"));

    QFile dll(dir.filePath(QStringLiteral("platforms/qwindows.dll")));
    QVERIFY(dll.open(QIODevice::WriteOnly));
    dll.close();
    lines = DiagnosticLog::headerLines("x", dir.path());
    QCOMPARE(lines[4], QByteArray("platforms\\qwindows.dll: present\n"));
}

void TestDiagnosticLog::headerLinesCopyRawBytes()
{
    // Bytes that are not valid UTF-8 must reach the log untouched.
    const QByteArray argv0("/opt/\xff\xfe/app");
    qputenv("QT_PLUGIN_PATH", QByteArray("/p/\xe9"));
    const QByteArrayList lines = DiagnosticLog::headerLines(argv0, QStringLiteral("/opt"));
    qunsetenv("QT_PLUGIN_PATH");
    QCOMPARE(lines[1], QByteArray("argv[0]:            /opt/\xff\xfe/app\n"));
    QCOMPARE(lines[2], QByteArray("exe dir:            /opt\n"));
#ifndef Q_OS_WIN
    // Windows keeps its environment in UTF-16: no raw bytes to copy there.
    QCOMPARE(lines[5], QByteArray("QT_PLUGIN_PATH:     /p/\xe9\n"));
#endif
}

// On Windows the 8-bit forms are in the ANSI code page (1251 for Russian,
// as the Windows tests run): the log writes the paths in UTF-8 all the same.
void TestDiagnosticLog::headerPathsAreUtf8()
{
    const QString dir = QStringLiteral("C:\\Программы\\Zelvarix");
    const QString plugins = QStringLiteral("C:/Qt/плагины");
    qputenv("QT_PLUGIN_PATH", plugins.toLocal8Bit());
    const QByteArrayList lines = DiagnosticLog::headerLines(QByteArray(), dir);
    qunsetenv("QT_PLUGIN_PATH");
    QCOMPARE(lines[2], QByteArray("exe dir:            ") + dir.toUtf8() + '\n');
    QCOMPARE(lines[5], QByteArray("QT_PLUGIN_PATH:     ") + plugins.toUtf8() + '\n');
}

QTEST_GUILESS_MAIN(TestDiagnosticLog)
#include "tst_diagnosticlog.moc"
