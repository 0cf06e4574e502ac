// The hashing worker: checksum files verified as `sha256sum -c` verifies them,
// cancel that stops within a chunk, and progress a few times a second.
#include "HashJob.h"
#include "TestFiles.h"
#include "ThreadNice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

QString word(ChecksumStatus status)
{
    switch (status) {
    case ChecksumStatus::Match: return QStringLiteral("OK");
    case ChecksumStatus::Mismatch: return QStringLiteral("FAILED");
    case ChecksumStatus::Missing:
    case ChecksumStatus::Unreadable: return QStringLiteral("FAILED open or read");
    }
    return {};
}

} // namespace

class TestHashJob : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithTheCheckOfTheTool_data();
    void agreesWithTheCheckOfTheTool();
    void cancelStopsWithinAChunk();
    void progressAFewTimesASecond();
    void workerYieldsToTheWindow_data();
    void workerYieldsToTheWindow();
};

void TestHashJob::agreesWithTheCheckOfTheTool_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("sumsName");

    QTest::newRow("sha256sum, GNU form") << QStringLiteral("sha256sum") << QStringList() << QStringLiteral("SHA256SUMS");
    QTest::newRow("sha256sum --tag, BSD form")
        << QStringLiteral("sha256sum") << QStringList{QStringLiteral("--tag")} << QStringLiteral("list.txt");
    QTest::newRow("md5sum -b, binary marker")
        << QStringLiteral("md5sum") << QStringList{QStringLiteral("-b")} << QStringLiteral("files.md5");
    QTest::newRow("sha512sum, algorithm from the length")
        << QStringLiteral("sha512sum") << QStringList() << QStringLiteral("CHECKSUMS");
}

void TestHashJob::agreesWithTheCheckOfTheTool()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, options);
    QFETCH(QString, sumsName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QStringList names = {QStringLiteral("good.txt"), QStringLiteral("changed.bin"), QStringLiteral("gone.txt"),
                               QStringLiteral("with space and\nnewline"), QStringLiteral("sub/deeper.bin"),
                               QStringLiteral("empty"), QStringLiteral("два.txt")};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(writeFile(dir.filePath(names[i]), i == 5 ? QByteArray() : QByteArray(1000 * i + 3, char('a' + i))));

    QProcess make;
    make.setWorkingDirectory(dir.path());
    make.start(tool, options + names);
    QVERIFY(make.waitForFinished(30000) && make.exitCode() == 0);
    QVERIFY(writeFile(dir.filePath(sumsName), make.readAllStandardOutput()));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("changed.bin")), "something else"));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("gone.txt"))));

    QProcess check;
    check.setWorkingDirectory(dir.path());
    check.start(tool, {QStringLiteral("-c"), sumsName});
    QVERIFY(check.waitForFinished(30000));
    QStringList expected;
    for (const QByteArray &line : check.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            expected << QString::fromUtf8(line.mid(line.lastIndexOf(": ") + 2));
    QCOMPARE(expected.size(), names.size());

    QFile sums(dir.filePath(sumsName));
    QVERIFY(sums.open(QIODevice::ReadOnly));
    const ChecksumList list = ChecksumFile::parse(sums.readAll(), sumsName);
    QCOMPARE(list.skippedLines, 0);
    QStringList listed;
    for (const ChecksumEntry &e : list.entries)
        listed << e.name;
    QCOMPARE(listed, names);

    HashJob job;
    QSignalSpy finished(&job, &HashJob::finished);
    job.startList(dir.path(), list.entries);
    QVERIFY(finished.wait(30000));
    QStringList got;
    for (const ChecksumCheck &c : job.listResult())
        got << word(c.status);
    QCOMPARE(got, expected);
    QCOMPARE(job.listResult().at(2).status, ChecksumStatus::Missing);
}

void TestHashJob::cancelStopsWithinAChunk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    // Some thirty seconds of SHA3-512 on this machine if nothing stops it.
    QVERIFY(makeSparseFile(path, 16384 * kMiB));

    HashJob job;
    int progress = 0;
    connect(&job, &HashJob::progress, this, [&] { ++progress; });
    QSignalSpy finished(&job, &HashJob::finished);
    job.startFile(path, QCryptographicHash::RealSha3_512);
    QTRY_VERIFY_WITH_TIMEOUT(progress > 0, 5000);
    QElapsedTimer clock;
    clock.start();
    job.cancel();
    QVERIFY(finished.wait(5000));
    const qint64 ms = clock.elapsed();
    qInfo("cancelled after %lld ms", ms);
    // The target is 100 ms; the bound is generous for a loaded machine.
    QVERIFY2(ms < 1000, QByteArray::number(ms).constData());
    QCOMPARE(job.fileResult(), (FileHasher::Result{FileHasher::Status::Interrupted, QString()}));
    QVERIFY(!job.isRunning());
}

void TestHashJob::progressAFewTimesASecond()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    const qint64 size = 1024 * kMiB;
    QVERIFY(makeSparseFile(path, size));

    HashJob job;
    QList<qint64> done;
    connect(&job, &HashJob::progress, this, [&](qint64 bytes, qint64 total) {
        done << bytes;
        QCOMPARE(total, size);
    });
    QSignalSpy finished(&job, &HashJob::finished);
    QElapsedTimer clock;
    clock.start();
    job.startFile(path, QCryptographicHash::Sha256);
    QVERIFY(finished.wait(120000));
    const qint64 ms = clock.elapsed();
    QCOMPARE(job.fileResult().status, FileHasher::Status::Done);
    // 1024 chunks: one report per chunk would be hundreds of times too many.
    QVERIFY2(done.size() <= ms / HashJob::kProgressIntervalMs + 1,
             qPrintable(QStringLiteral("%1 reports in %2 ms").arg(done.size()).arg(ms)));
    if (ms > 3 * HashJob::kProgressIntervalMs)
        QVERIFY(!done.isEmpty());
    QVERIFY(std::is_sorted(done.begin(), done.end()));
}

void TestHashJob::workerYieldsToTheWindow_data()
{
    QTest::addColumn<bool>("list");
    QTest::newRow("one file") << false;
    QTest::newRow("checksum file") << true;
}

// The window's thread must win a processor from the hashing when both want one.
void TestHashJob::workerYieldsToTheWindow()
{
    QFETCH(bool, list);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    QVERIFY(makeSparseFile(path, 16384 * kMiB));
    const QMap<int, int> before = threadNiceValues();

    HashJob job;
    int progress = 0;
    connect(&job, &HashJob::progress, this, [&] { ++progress; });
    QSignalSpy finished(&job, &HashJob::finished);
    if (list)
        job.startList(dir.path(), {ChecksumEntry{QStringLiteral("large.bin"), QString(64, QLatin1Char('0')),
                                                 QCryptographicHash::Sha256, QByteArray("large.bin")}});
    else
        job.startFile(path, QCryptographicHash::RealSha3_512);
    QTRY_VERIFY_WITH_TIMEOUT(progress > 0, 5000);
    const QMap<int, int> nice = threadNiceValues();
    job.cancel();
    QVERIFY(finished.wait(5000));

    const QString problem = oneNewThreadLowered(nice, before);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestHashJob)
#include "tst_hashjob.moc"
