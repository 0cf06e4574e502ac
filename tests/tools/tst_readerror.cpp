// Read errors and digest back-end failures on the page's real code path: the
// page runs in a child process with a preloaded library that fails read() of
// one file past an offset, or OpenSSL's digest update.
#include "ReferenceDigests.h"
#include "TestFiles.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

// The probe run with the shim, failing reads of failPath from failAt on
// (never when failAt is negative); what it printed, or a null string.
QString runProbe(const QStringList &arguments, const QString &failPath, qint64 failAt, bool failDigest = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZELVARIX_READFAIL_SHIM));
    // The shim goes before the sanitizer runtime in a sanitized build.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (failAt >= 0) {
        env.insert(QStringLiteral("ZELVARIX_SHIM_FAIL_PATH"), failPath);
        env.insert(QStringLiteral("ZELVARIX_SHIM_FAIL_OFFSET"), QString::number(failAt));
    }
    if (failDigest)
        env.insert(QStringLiteral("ZELVARIX_SHIM_FAIL_DIGEST"), QStringLiteral("1"));

    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(ZELVARIX_HASHPROBE), arguments);
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        qWarning("%s", probe.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(probe.readAllStandardOutput());
}

} // namespace

class TestReadError : public QObject
{
    Q_OBJECT

private slots:
    void pageShowsFailuresAsFailures_data();
    void pageShowsFailuresAsFailures();
    void checksumListReadFailure_data();
    void checksumListReadFailure();
};

void TestReadError::pageShowsFailuresAsFailures_data()
{
    QTest::addColumn<qint64>("failAt"); // -1: reads never fail
    QTest::addColumn<bool>("failDigest");
    QTest::addColumn<QString>("expected"); // "<sha256sum>" stands for the command's digest
    QTest::addColumn<bool>("every"); // with "Все алгоритмы": one read for all eight, on several threads

    const QString unreadable = QStringLiteral("Не удалось прочитать файл.");
    for (const bool every : {false, true}) {
        const QByteArray how = every ? "every algorithm, " : "";
        QTest::newRow(how + "EIO after 3 MiB of 10 MiB") << 3 * kMiB << false << unreadable << every;
        QTest::newRow(how + "EIO mid-chunk, 3 MiB + 5") << 3 * kMiB + 5 << false << unreadable << every;
        QTest::newRow(how + "EIO on the first read") << qint64(0) << false << unreadable << every;
        QTest::newRow(how + "EIO on the read that would give end of file") << 10 * kMiB << false << unreadable << every;
        QTest::newRow(how + "EIO only past the end: the whole file, as sha256sum")
            << 11 * kMiB << false << QStringLiteral("<sha256sum>") << every;
#ifdef ZELVARIX_EXPECT_OPENSSL
        QTest::newRow(how + "OpenSSL digest update fails")
            << qint64(-1) << true << QStringLiteral("Не удалось вычислить хеш.") << every;
#endif
    }
}

void TestReadError::pageShowsFailuresAsFailures()
{
    QFETCH(qint64, failAt);
    QFETCH(bool, failDigest);
    QFETCH(QString, expected);
    QFETCH(bool, every);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    QByteArray data(10 * kMiB, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
    QVERIFY(writeFile(path, data));
    if (expected == QLatin1String("<sha256sum>"))
        expected = toolDigest(QStringLiteral("sha256sum"), {path});
    QVERIFY(!expected.isEmpty());

    const QString shown = runProbe(every ? QStringList{path, QStringLiteral("--all")} : QStringList{path}, path, failAt,
                                   failDigest);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, expected);
}

// The list of sums itself cannot be read whole: nothing is checked against
// what was read of it, which would pass over the lines that were not.
void TestReadError::checksumListReadFailure_data()
{
    QTest::addColumn<qint64>("failAt"); // -1: reads never fail

    QTest::newRow("EIO on the first read") << qint64(0);
    QTest::newRow("EIO inside the second line") << qint64(80);
    QTest::newRow("EIO only past the end") << qint64(1 << 20);
    QTest::newRow("no failure") << qint64(-1);
}

void TestReadError::checksumListReadFailure()
{
    QFETCH(qint64, failAt);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray list;
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(writeFile(path, QByteArray("contents of ") + name));
        list += toolDigest(QStringLiteral("sha256sum"), {path}).toLatin1() + "  " + name + '\n';
    }
    QVERIFY(list.size() > 80); // so that 80 falls inside the list (in its second line)
    const QString sums = dir.filePath(QStringLiteral("SHA256SUMS"));
    QVERIFY(writeFile(sums, list));

    const QString shown = runProbe({QStringLiteral("--sums"), sums}, sums, failAt);
    QVERIFY(!shown.isNull());
    if (failAt >= 0 && failAt < list.size())
        QCOMPARE(shown, QStringLiteral("Не удалось прочитать файл сумм."));
    else
        QCOMPARE(shown, QStringLiteral("Проверено файлов: 3 — совпадают: 3"));
}

QTEST_GUILESS_MAIN(TestReadError)
#include "tst_readerror.moc"
