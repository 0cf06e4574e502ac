// Every digest from one read: the same digests as one algorithm at a time,
// whatever the file's size against the chunks and the threads; the pass that
// stops it; and what it refuses.
#include "FileHasher.h"
#include "HashChoices.h"
#include "MultiHasher.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(FileHasher::Reason)

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

QList<QCryptographicHash::Algorithm> everyAlgorithm()
{
    QList<QCryptographicHash::Algorithm> all;
    for (int i = 0; i < HashChoices::kCount; ++i)
        all << HashChoices::algorithm(i);
    return all;
}

QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : data)
        c = static_cast<char>(random.bounded(256));
    return data;
}

MultiHasher::Result hashPath(const QString &path, const QList<QCryptographicHash::Algorithm> &algorithms,
                             int threads, const FileHasher::ChunkPass &pass = {})
{
    return MultiHasher::hashNamed(FileHasher::systemName(path), algorithms, Digest::preferredBackend(), threads,
                                  pass);
}

} // namespace

class TestMultiHasher : public QObject
{
    Q_OBJECT

private slots:
    void sameDigestsAsOneAtATime_data();
    void sameDigestsAsOneAtATime();
    void digestsFollowTheOrderAsked();
    void readsTheFileOnce();
    void passSeesBytesEveryDigestTook();
    void stopsWhenAPassSaysSo();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
};

void TestMultiHasher::sameDigestsAsOneAtATime_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("threads");

    QTest::newRow("empty file, 2 threads") << qint64(0) << 2;
    QTest::newRow("one byte, 2 threads") << qint64(1) << 2;
    QTest::newRow("a chunk less one byte, 2 threads") << FileHasher::kChunkSize - 1 << 2;
    QTest::newRow("one chunk exactly, 2 threads") << FileHasher::kChunkSize << 2;
    QTest::newRow("a chunk and a byte, 2 threads") << FileHasher::kChunkSize + 1 << 2;
    // More chunks than are read ahead, so the ring wraps many times.
    QTest::newRow("over the read-ahead, 1 thread") << 3 * MultiHasher::kChunksAhead * kMiB + 3 << 1;
    QTest::newRow("over the read-ahead, 2 threads") << 3 * MultiHasher::kChunksAhead * kMiB + 3 << 2;
    QTest::newRow("over the read-ahead, a thread per algorithm") << 3 * MultiHasher::kChunksAhead * kMiB + 3
                                                                  << HashChoices::kCount;
}

void TestMultiHasher::sameDigestsAsOneAtATime()
{
    QFETCH(qint64, size);
    QFETCH(int, threads);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    const QByteArray data = randomBytes(size, 11);
    QVERIFY(writeFile(path, data));

    const MultiHasher::Result result = hashPath(path, everyAlgorithm(), threads);
    QCOMPARE(result.status, FileHasher::Status::Done);
    QCOMPARE(result.hex.size(), HashChoices::kCount);
    for (int i = 0; i < HashChoices::kCount; ++i) {
        // Qt's own hash of the bytes in memory: another reader and another back end.
        const QString expected = QString::fromLatin1(
            Digest::hash(data, HashChoices::algorithm(i), Digest::Backend::QtCore).toHex());
        QVERIFY2(result.hex[i] == expected, qPrintable(HashChoices::name(i)));
    }
}

void TestMultiHasher::digestsFollowTheOrderAsked()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    QVERIFY(writeFile(path, randomBytes(3 * kMiB, 5)));

    QList<QCryptographicHash::Algorithm> reversed = everyAlgorithm();
    std::reverse(reversed.begin(), reversed.end());
    const MultiHasher::Result forward = hashPath(path, everyAlgorithm(), 2);
    const MultiHasher::Result backward = hashPath(path, reversed, 2);
    QCOMPARE(forward.status, FileHasher::Status::Done);
    QStringList unreversed = backward.hex;
    std::reverse(unreversed.begin(), unreversed.end());
    QCOMPARE(unreversed, forward.hex);
    // Each digest's length is its own algorithm's.
    for (int i = 0; i < HashChoices::kCount; ++i)
        QCOMPARE(forward.hex[i].size(), 2 * QCryptographicHash::hashLength(HashChoices::algorithm(i)));
}

// The bytes this process has read, as the kernel counts every read() call.
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).trimmed().toLongLong();
    return -1;
}

void TestMultiHasher::readsTheFileOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    const qint64 size = 64 * kMiB;
    QVERIFY(makeSparseFile(path, size));

    const qint64 before = bytesReadSoFar();
    QVERIFY(before >= 0);
    const MultiHasher::Result result = hashPath(path, everyAlgorithm(), 2);
    const qint64 read = bytesReadSoFar() - before;
    QCOMPARE(result.status, FileHasher::Status::Done);
    // Eight digests, one pass over the file: a reading per digest would be eight times this.
    QVERIFY2(read >= size && read < size + size / 16, QByteArray::number(read).constData());
}

void TestMultiHasher::passSeesBytesEveryDigestTook()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    const qint64 size = 40 * kMiB;
    QVERIFY(makeSparseFile(path, size));

    QList<qint64> seen;
    const MultiHasher::Result result = hashPath(path, everyAlgorithm(), 2, [&seen](qint64 done) {
        seen << done;
        return true;
    });
    QCOMPARE(result.status, FileHasher::Status::Done);
    QVERIFY(seen.size() >= 8);
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY2(seen[i] >= seen[i - 1], "the bytes done never go back");
    // Whole chunks only, never past the file, and the slowest digest is never
    // left more than the read-ahead behind.
    for (const qint64 done : seen) {
        QCOMPARE(done % FileHasher::kChunkSize, 0);
        QVERIFY(done > 0 && done <= size);
    }
    QVERIFY(seen.last() >= size - MultiHasher::kChunksAhead * FileHasher::kChunkSize);
}

void TestMultiHasher::stopsWhenAPassSaysSo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    QVERIFY(makeSparseFile(path, 1024 * kMiB));

    int seen = 0;
    const MultiHasher::Result result = hashPath(path, everyAlgorithm(), 2, [&seen](qint64) {
        ++seen;
        return false;
    });
    QCOMPARE(seen, 1);
    QCOMPARE(result.status, FileHasher::Status::Interrupted);
    QVERIFY(result.hex.isEmpty());
}

void TestMultiHasher::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<FileHasher::Reason>("reason");

    QTest::newRow("missing file") << QStringLiteral("/nonexistent-zelvarix-dir/file.bin") << FileHasher::Reason::NotFound;
    QTest::newRow("folder") << QDir::tempPath() << FileHasher::Reason::IsFolder;
    QTest::newRow("endless device /dev/zero") << QStringLiteral("/dev/zero") << FileHasher::Reason::NotRegular;
    QTest::newRow("FIFO") << QStringLiteral("FIFO") << FileHasher::Reason::NotRegular;
}

void TestMultiHasher::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, path);
    QFETCH(FileHasher::Reason, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (path == QLatin1String("FIFO")) {
        path = dir.filePath(QStringLiteral("pipe"));
        // Opening it for reading would block without a writer: a refusal must not open it so.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    int seen = 0;
    const MultiHasher::Result result = hashPath(path, everyAlgorithm(), 2, [&seen](qint64) { return ++seen < 4; });
    QCOMPARE(result.status, FileHasher::Status::Unreadable);
    QCOMPARE(result.reason, reason);
    QVERIFY(result.hex.isEmpty());
    QCOMPARE(seen, 0);
}

QTEST_GUILESS_MAIN(TestMultiHasher)
#include "tst_multihasher.moc"
