// Streaming files through the digest: agreement with the `openssl dgst`
// command on generated files, the pass after every chunk, and paths refused.
#include "FileHasher.h"
#include "ReferenceDigests.h"
#include "FifoRace.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(QCryptographicHash::Algorithm)
Q_DECLARE_METATYPE(FileHasher::Reason)

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

bool writeRandomFile(const QString &path, qint64 size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : data)
        c = static_cast<char>(random.bounded(256));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == size;
}

QString opensslDigest(const char *option, const QString &path)
{
    // "-r" prints "<hex> *<path>".
    return toolDigest(QStringLiteral("openssl"), {QStringLiteral("dgst"), QLatin1String(option), QStringLiteral("-r"), path});
}

// A file by its path, as the page's job names it.
FileHasher::Result hashPath(const QString &path, QCryptographicHash::Algorithm algorithm,
                            Digest::Backend backend = Digest::preferredBackend(),
                            const FileHasher::ChunkPass &chunkPass = {})
{
    return FileHasher::hashNamed(FileHasher::systemName(path), algorithm, backend, chunkPass);
}

} // namespace

char *toString(const FileHasher::Result &result)
{
    static const char *const kStatus[] = {"Done", "Unreadable", "Interrupted", "DigestFailed"};
    const QByteArray text = QByteArray(kStatus[static_cast<int>(result.status)]) + ' ' + result.hex.toLatin1();
    return qstrdup(text.constData());
}

class TestFileHasher : public QObject
{
    Q_OBJECT

private slots:
    void matchesOpenSslCommand_data();
    void matchesOpenSslCommand();
    void passAfterEveryChunk_data();
    void passAfterEveryChunk();
    void stopsWhenAPassSaysSo();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void refusesFifoWithoutBlocking();
    void readsFilesThatReportSizeZero_data();
    void readsFilesThatReportSizeZero();
    void tellsWhyAFileIsUnreadable_data();
    void tellsWhyAFileIsUnreadable();
    void fifoSwappedOverTheFileNeverBlocks();
    void nameBytesThatAreNotUtf8();
};

void TestFileHasher::matchesOpenSslCommand_data()
{
    QTest::addColumn<QCryptographicHash::Algorithm>("algorithm");
    QTest::addColumn<QByteArray>("opensslOption");
    QTest::addColumn<qint64>("size");

    // Odd sizes on both sides of the 1 MiB chunk boundary.
    const QList<qint64> sizes = {0, 1, 4097, kMiB - 1, kMiB + 1, 3 * kMiB + 12345};
    for (const ReferenceDigest &ref : referenceDigests())
        for (qint64 size : sizes)
            QTest::addRow("%s, %lld bytes", ref.pageName, size) << ref.algorithm << QByteArray(ref.opensslName) << size;
}

void TestFileHasher::matchesOpenSslCommand()
{
    QFETCH(QCryptographicHash::Algorithm, algorithm);
    QFETCH(QByteArray, opensslOption);
    QFETCH(qint64, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    QVERIFY(writeRandomFile(path, size, static_cast<quint32>(size * 31 + algorithm)));

    const QString expected = opensslDigest(opensslOption.constData(), path);
    QVERIFY2(!expected.isEmpty(), "openssl dgst failed");
    for (Digest::Backend backend : Digest::availableBackends()) {
        const FileHasher::Result result = hashPath(path, algorithm, backend);
        QCOMPARE(result, (FileHasher::Result{FileHasher::Status::Done, expected}));
    }
}

void TestFileHasher::passAfterEveryChunk_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("passes");

    QTest::newRow("zero bytes") << qint64(0) << 0;
    QTest::newRow("one byte") << qint64(1) << 1;
    QTest::newRow("one byte short of 1 MiB") << kMiB - 1 << 1;
    QTest::newRow("exactly 1 MiB: one pass after the only chunk") << kMiB << 1;
    QTest::newRow("1 MiB + 1: a pass after each of two chunks") << kMiB + 1 << 2;
    QTest::newRow("64 MiB") << 64 * kMiB << 64;
}

void TestFileHasher::passAfterEveryChunk()
{
    QFETCH(qint64, size);
    QFETCH(int, passes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    QVERIFY(makeSparseFile(path, size));

    int seen = 0;
    qint64 last = 0;
    bool growing = true;
    const FileHasher::Result result =
        hashPath(path, QCryptographicHash::Sha256, Digest::preferredBackend(), [&](qint64 done) {
            ++seen;
            growing = growing && done > last && done - last <= FileHasher::kChunkSize;
            last = done;
            return true;
        });
    QCOMPARE(seen, passes);
    // Each pass is told the bytes read so far, the last one all of them.
    QVERIFY(growing);
    QCOMPARE(last, size);
    QCOMPARE(result.status, FileHasher::Status::Done);
    // The digest covers every byte, the pass notwithstanding.
    QCOMPARE(result.hex, QString::fromLatin1(QCryptographicHash::hash(QByteArray(size, '\0'),
                                                                      QCryptographicHash::Sha256).toHex()));
}

void TestFileHasher::stopsWhenAPassSaysSo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    QVERIFY(makeSparseFile(path, 1024 * kMiB));

    int seen = 0;
    const FileHasher::Result result =
        hashPath(path, QCryptographicHash::Sha256, Digest::preferredBackend(), [&seen](qint64) {
            ++seen;
            return false;
        });
    QCOMPARE(seen, 1);
    QCOMPARE(result, (FileHasher::Result{FileHasher::Status::Interrupted, QString()}));
}

void TestFileHasher::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("missing file") << QStringLiteral("/nonexistent-zelvarix-dir/file.bin");
    QTest::newRow("directory") << QDir::tempPath();
    QTest::newRow("endless device /dev/zero") << QStringLiteral("/dev/zero");
    QTest::newRow("endless device /dev/urandom") << QStringLiteral("/dev/urandom");
    QTest::newRow("empty device /dev/null") << QStringLiteral("/dev/null");
    QTest::newRow("empty path") << QString();
}

void TestFileHasher::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, path);

    // Should a device be read after all, the fourth pass gives up on it, so the
    // fault shows as an interrupted result instead of a test that never ends.
    int seen = 0;
    const FileHasher::Result result =
        hashPath(path, QCryptographicHash::Sha256, Digest::preferredBackend(), [&seen](qint64) {
            return ++seen < 4;
        });
    QCOMPARE(result, FileHasher::Result{});
    QCOMPARE(result.status, FileHasher::Status::Unreadable);
    QCOMPARE(seen, 0);
}

void TestFileHasher::refusesFifoWithoutBlocking()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);

    // Opening a FIFO for reading blocks until a writer comes. Should the hasher
    // try, this writer unblocks it after a while with a few bytes, which turns
    // the hang into a wrong result.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread rescuer([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; }))
            return;
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            const ssize_t written = ::write(fd, "abc", 3);
            Q_UNUSED(written);
            ::close(fd);
        }
    });

    const FileHasher::Result result =
        hashPath(QFile::decodeName(fifo), QCryptographicHash::Sha256);
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_one();
    rescuer.join();
    QCOMPARE(result.status, FileHasher::Status::Unreadable);
}

void TestFileHasher::readsFilesThatReportSizeZero_data()
{
    QTest::addColumn<QString>("path");

    // Kernel files that keep their content between two readers.
    QTest::newRow("/proc/version") << QStringLiteral("/proc/version");
    QTest::newRow("/proc/filesystems") << QStringLiteral("/proc/filesystems");
}

void TestFileHasher::readsFilesThatReportSizeZero()
{
    QFETCH(QString, path);

    QCOMPARE(QFileInfo(path).size(), 0);
    const QString expected = toolDigest(QStringLiteral("sha256sum"), {path});
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected != QString::fromLatin1(referenceDigests()[3].empty));

    const FileHasher::Result result =
        hashPath(path, QCryptographicHash::Sha256);
    QCOMPARE(result, (FileHasher::Result{FileHasher::Status::Done, expected}));
}

void TestFileHasher::tellsWhyAFileIsUnreadable_data()
{
    QTest::addColumn<QString>("path"); // "<dir>" stands for a scratch folder
    QTest::addColumn<FileHasher::Reason>("reason");

    QTest::newRow("missing file") << QStringLiteral("<dir>/missing.bin") << FileHasher::Reason::NotFound;
    QTest::newRow("missing folder on the way") << QStringLiteral("<dir>/no/file.bin") << FileHasher::Reason::NotFound;
    QTest::newRow("empty path") << QString() << FileHasher::Reason::NotFound;
    QTest::newRow("folder") << QStringLiteral("<dir>") << FileHasher::Reason::IsFolder;
    QTest::newRow("FIFO") << QStringLiteral("<dir>/pipe") << FileHasher::Reason::NotRegular;
    QTest::newRow("device") << QStringLiteral("/dev/zero") << FileHasher::Reason::NotRegular;
    // Root reads a file of mode 000, but not a write-only kernel setting.
    QTest::newRow("no permission") << (::geteuid() == 0 ? QStringLiteral("/proc/sys/vm/drop_caches")
                                                        : QStringLiteral("<dir>/secret"))
                                   << FileHasher::Reason::NoPermission;
}

void TestFileHasher::tellsWhyAFileIsUnreadable()
{
    QFETCH(QString, path);
    QFETCH(FileHasher::Reason, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600) == 0);
    const QString secret = dir.filePath(QStringLiteral("secret"));
    QVERIFY(writeFile(secret, "abc"));
    QVERIFY(QFile::setPermissions(secret, QFileDevice::Permissions()));
    path.replace(QStringLiteral("<dir>"), dir.path());

    const FileHasher::Result result =
        hashPath(path, QCryptographicHash::Sha256);
    QCOMPARE(result.status, FileHasher::Status::Unreadable);
    QCOMPARE(result.reason, reason);
}

// A FIFO renamed over the path while files are hashed: the hasher never waits
// in an open, and every result is either the file's digest or a refusal.
void TestFileHasher::fifoSwappedOverTheFileNeverBlocks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    constexpr int kSwaps = 2000;
    const testsupport::FifoRace race = testsupport::FifoRace::run(
        dir.path(), "abc", kSwaps, [](const QString &path, QString *other) {
            const FileHasher::Result r =
                hashPath(path, QCryptographicHash::Sha256);
            if (r.status == FileHasher::Status::Done && r.hex == QString::fromLatin1(referenceDigests()[3].abc))
                return testsupport::FifoRace::Outcome::Read;
            if (r.status == FileHasher::Status::Unreadable && r.reason == FileHasher::Reason::NotRegular)
                return testsupport::FifoRace::Outcome::Refused;
            const std::unique_ptr<char[]> text(toString(r));
            *other = QString::fromUtf8(text.get());
            return testsupport::FifoRace::Outcome::Other;
        });

    qInfo("%d swaps, %d digests, %d refusals", race.swaps, race.read, race.refused);
    QVERIFY2(!race.blocked, "the hasher waited in an open of the FIFO");
    QVERIFY2(race.wrong.isEmpty(), qPrintable(race.wrong.join(QStringLiteral("; "))));
    QVERIFY(race.swaps >= kSwaps);
    // Both kinds were met, so the race was run and not sidestepped.
    QVERIFY(race.read > 0 && race.refused > 0);
}

// A name that is not valid UTF-8 is found by its bytes.
void TestFileHasher::nameBytesThatAreNotUtf8()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9 \xff.txt";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), ssize_t(3));
    ::close(fd);

    const FileHasher::Result result =
        FileHasher::hashNamed(name, QCryptographicHash::Sha256, Digest::preferredBackend(), {});
    const qint64 size = FileHasher::sizeOf(name);
    // QTemporaryDir cannot remove what it cannot name.
    ::unlink(name.constData());
    QCOMPARE(size, qint64(3));
    QCOMPARE(result, (FileHasher::Result{FileHasher::Status::Done, QString::fromLatin1(referenceDigests()[3].abc)}));
}

QTEST_GUILESS_MAIN(TestFileHasher)
#include "tst_filehasher.moc"
