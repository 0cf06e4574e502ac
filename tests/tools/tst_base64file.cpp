// Files to Base64 and back, through real files in a scratch folder.
#include "Base64File.h"
#include "Base64FileJob.h"
#include "FifoRace.h"
#include "TestFiles.h"
#include "ThreadNice.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace testsupport;

namespace {

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &b : bytes)
        b = static_cast<char>(random.bounded(256));
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

std::atomic_bool kGoOn{false};

} // namespace

class TestBase64File : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void decoder_data();
    void decoder();
    void filesGoThereAndBack_data();
    void filesGoThereAndBack();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void progressReachesTheEnd();
    void messages_data();
    void messages();
    void jobReportsOnItsThread();
    void destroyingARunningJobLeavesNoFile();
    void workerYieldsToTheWindow();
    void fifoSwappedOverTheSourceNeverBlocks();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path(const QString &name) const { return dir->filePath(name); }
};

void TestBase64File::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestBase64File::decoder_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qint64>("badOffset"); // -1: decodes

    QTest::newRow("empty") << QByteArray() << QByteArray() << qint64(-1);
    QTest::newRow("padded") << QByteArray("YQ==") << QByteArray("a") << qint64(-1);
    QTest::newRow("padding left out") << QByteArray("YWI") << QByteArray("ab") << qint64(-1);
    QTest::newRow("whole groups") << QByteArray("YWJj") << QByteArray("abc") << qint64(-1);
    QTest::newRow("lines of CRLF, spaces and tabs")
        << QByteArray(" YWJj\r\nZGVm\tZw==\r\n") << QByteArray("abcdefg") << qint64(-1);
    QTest::newRow("all 256 byte values") << QByteArray::fromHex("00ff10").toBase64() << QByteArray::fromHex("00ff10")
                                         << qint64(-1);
    QTest::newRow("a lone last character") << QByteArray("YWJjZ\n") << QByteArray() << qint64(4);
    QTest::newRow("padding after a lone character") << QByteArray("Y===") << QByteArray() << qint64(1);
    QTest::newRow("padding cut short") << QByteArray("YQ=") << QByteArray() << qint64(3);
    QTest::newRow("one pad too many") << QByteArray("YQ===") << QByteArray() << qint64(4);
    QTest::newRow("padding alone") << QByteArray("=") << QByteArray() << qint64(0);
    QTest::newRow("data after padding") << QByteArray("YQ==YQ==") << QByteArray() << qint64(4);
    QTest::newRow("URL-safe alphabet") << QByteArray("c3ViamVjdHM_") << QByteArray() << qint64(11);
    QTest::newRow("Cyrillic letter") << QByteArray("YQ\xd0\x96==") << QByteArray() << qint64(2);
    QTest::newRow("NUL byte") << QByteArray("YW\0Jj", 5) << QByteArray() << qint64(2);
}

// The same result whether the stream comes whole or a byte at a time.
void TestBase64File::decoder()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(qint64, badOffset);

    for (qsizetype step : {input.size() + 1, qsizetype(1), qsizetype(3)}) {
        Base64Decoder decoder;
        QByteArray out;
        bool ok = true;
        for (qsizetype at = 0; ok && at < input.size(); at += step)
            ok = decoder.feed(QByteArrayView(input).sliced(at, std::min(step, input.size() - at)), out);
        ok = ok && decoder.finish(out);
        QCOMPARE(ok, badOffset < 0);
        QCOMPARE(decoder.errorOffset(), badOffset);
        if (ok)
            QCOMPARE(out, expected);
    }
}

void TestBase64File::filesGoThereAndBack_data()
{
    QTest::addColumn<qsizetype>("size");

    constexpr qsizetype chunk = Base64File::kChunkSize;
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), chunk - 1, chunk, chunk + 1,
                           3 * chunk + 2})
        QTest::addRow("%lld bytes", static_cast<long long>(size)) << size;
}

// Encoding gives exactly Qt's one-line Base64 of the whole file, across chunk
// boundaries; decoding that gives the file back.
void TestBase64File::filesGoThereAndBack()
{
    QFETCH(qsizetype, size);
    const QByteArray bytes = randomBytes(size, static_cast<quint32>(size));
    QVERIFY(writeFile(path("in.bin"), bytes));

    const auto encode = Base64File::convert(Base64File::Direction::Encode, path("in.bin"), path("in.b64"), kGoOn);
    QCOMPARE(encode.status, Base64File::Status::Done);
    QCOMPARE(encode.bytesRead, qint64(size));
    const QByteArray encoded = readAll(path("in.b64"));
    QVERIFY(encoded == bytes.toBase64());
    QCOMPARE(encode.bytesWritten, qint64(encoded.size()));

    const auto decode = Base64File::convert(Base64File::Direction::Decode, path("in.b64"), path("out.bin"), kGoOn);
    QCOMPARE(decode, (Base64File::Result{Base64File::Status::Done, encode.bytesWritten, qint64(size), -1}));
    QVERIFY(readAll(path("out.bin")) == bytes);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 3);
}

void TestBase64File::failuresWriteNothing_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("from"); // relative to the scratch folder unless absolute
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("badOffset");

    const int enc = int(Base64File::Direction::Encode);
    const int dec = int(Base64File::Direction::Decode);
    QTest::newRow("bad character deep in a big file") << dec << "bad.b64" << "old.bin" << false
                                                      << int(Base64File::Status::BadData) << qint64(2 * Base64File::kChunkSize + 7);
    QTest::newRow("lone last character") << dec << "lone.b64" << "old.bin" << false << int(Base64File::Status::BadData)
                                         << qint64(4);
    QTest::newRow("missing source") << enc << "nothing" << "old.bin" << false << int(Base64File::Status::Unreadable)
                                    << qint64(-1);
    QTest::newRow("a folder as source") << enc << "." << "old.bin" << false << int(Base64File::Status::Unreadable)
                                        << qint64(-1);
    QTest::newRow("an endless device as source")
        << enc << "/dev/zero" << "old.bin" << false << int(Base64File::Status::Unreadable) << qint64(-1);
    QTest::newRow("destination in a missing folder")
        << enc << "good.b64" << "no/such/folder/out" << false << int(Base64File::Status::Unwritable) << qint64(-1);
    QTest::newRow("cancelled") << dec << "good.b64" << "old.bin" << true << int(Base64File::Status::Cancelled)
                               << qint64(-1);
}

// The destination keeps what it held, and no temporary file stays behind.
void TestBase64File::failuresWriteNothing()
{
    QFETCH(int, direction);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, cancelled);
    QFETCH(int, status);
    QFETCH(qint64, badOffset);

    QByteArray bad = QByteArray("YWJj").repeated(Base64File::kChunkSize);
    bad[2 * Base64File::kChunkSize + 7] = '*';
    QVERIFY(writeFile(path("bad.b64"), bad));
    QVERIFY(writeFile(path("lone.b64"), "YWJjZ\n"));
    QVERIFY(writeFile(path("good.b64"), "YWJj"));
    QVERIFY(writeFile(path("old.bin"), "kept"));
    const QStringList before = QDir(dir->path()).entryList(QDir::Files);

    const std::atomic_bool cancel{cancelled};
    const QString source = QDir::isAbsolutePath(from) ? from : path(from);
    const auto result = Base64File::convert(Base64File::Direction(direction), source, path(to), cancel);
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.badOffset, badOffset);
    QCOMPARE(readAll(path("old.bin")), QByteArray("kept"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), before);
}

void TestBase64File::progressReachesTheEnd()
{
    const qint64 size = 5 * Base64File::kChunkSize + 11;
    QVERIFY(writeFile(path("in.bin"), randomBytes(size, 3)));
    QList<qint64> done;
    const auto result = Base64File::convert(Base64File::Direction::Encode, path("in.bin"), path("out.b64"), kGoOn,
                                            [&done, size](qint64 read, qint64 total) {
                                                QCOMPARE(total, size);
                                                done << read;
                                            });
    QCOMPARE(result.status, Base64File::Status::Done);
    QCOMPARE(done.size(), 6);
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    QCOMPARE(done.last(), size);
}

void TestBase64File::messages_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<Base64File::Result>("result");
    QTest::addColumn<QString>("expected");

    using S = Base64File::Status;
    const int enc = int(Base64File::Direction::Encode);
    const int dec = int(Base64File::Direction::Decode);
    QTest::newRow("encoded") << enc << Base64File::Result{S::Done, 3, 4, -1}
                             << QStringLiteral("✓ Файл закодирован в Base64: out.b64 (4 байт)");
    QTest::newRow("decoded, large") << dec << Base64File::Result{S::Done, 4, 1234567, -1}
                                    << QStringLiteral("✓ Base64 декодирован в файл: out.b64 (1234567 байт)");
    QTest::newRow("bad data") << dec << Base64File::Result{S::BadData, 9, 0, 17}
                              << QStringLiteral("⚠ Некорректные Base64-данные (позиция 17), файл не записан.");
    QTest::newRow("unreadable") << enc << Base64File::Result{} << QStringLiteral("⚠ Не удалось прочитать исходный файл.");
    QTest::newRow("unwritable") << enc << Base64File::Result{S::Unwritable, 0, 0, -1}
                                << QStringLiteral("⚠ Не удалось записать файл out.b64.");
    QTest::newRow("cancelled") << enc << Base64File::Result{S::Cancelled, 0, 0, -1}
                               << QStringLiteral("Преобразование отменено, файл не записан.");
}

void TestBase64File::messages()
{
    QFETCH(int, direction);
    QFETCH(Base64File::Result, result);
    QFETCH(QString, expected);
    QCOMPARE(Base64File::message(Base64File::Direction(direction), result, QStringLiteral("/some/dir/out.b64")),
             expected);
}

void TestBase64File::jobReportsOnItsThread()
{
    const QByteArray bytes = randomBytes(Base64File::kChunkSize * 2 + 1, 8);
    QVERIFY(writeFile(path("in.bin"), bytes));
    Base64FileJob job;
    QSignalSpy finished(&job, &Base64FileJob::finished);
    QVERIFY(job.start(Base64File::Direction::Encode, path("in.bin"), path("out.b64")));
    QVERIFY(job.isRunning());
    QVERIFY(!job.start(Base64File::Direction::Encode, path("in.bin"), path("other.b64")));
    QVERIFY(finished.wait(20000));
    QVERIFY(!job.isRunning());
    const auto result = finished.at(0).at(1).value<Base64File::Result>();
    QCOMPARE(result.status, Base64File::Status::Done);
    QCOMPARE(finished.at(0).at(2).toString(), path("out.b64"));
    QVERIFY(readAll(path("out.b64")) == bytes.toBase64());
    QVERIFY(!QFile::exists(path("other.b64")));

    // Ready for the next one.
    QVERIFY(job.start(Base64File::Direction::Decode, path("out.b64"), path("back.bin")));
    QVERIFY(finished.wait(20000));
    QVERIFY(readAll(path("back.bin")) == bytes);
}

void TestBase64File::destroyingARunningJobLeavesNoFile()
{
    QVERIFY(makeSparseFile(path("big.bin"), qint64(512) << 20));
    {
        Base64FileJob job;
        QVERIFY(job.start(Base64File::Direction::Encode, path("big.bin"), path("big.b64")));
    }
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("big.bin")});
}

// The window's thread must win a processor from the conversion when both want one.
void TestBase64File::workerYieldsToTheWindow()
{
    QVERIFY(makeSparseFile(path("big.bin"), qint64(4096) << 20));
    const QMap<int, int> before = threadNiceValues();
    Base64FileJob job;
    int progress = 0;
    connect(&job, &Base64FileJob::progress, this, [&] { ++progress; });
    QSignalSpy finished(&job, &Base64FileJob::finished);
    QVERIFY(job.start(Base64File::Direction::Encode, path("big.bin"), path("big.b64")));
    QTRY_VERIFY_WITH_TIMEOUT(progress > 0, 5000);
    const QMap<int, int> nice = threadNiceValues();
    job.cancel();
    QVERIFY(finished.wait(5000));

    const QString problem = oneNewThreadLowered(nice, before);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The source is judged on what was opened: a FIFO renamed over it after any
// check is refused, never waited on.
void TestBase64File::fifoSwappedOverTheSourceNeverBlocks()
{
    const QString out = path(QStringLiteral("out.b64"));
    const std::atomic_bool cancel{false};
    constexpr int kSwaps = 1600;
    QDir().mkpath(path(QStringLiteral("race")));
    const testsupport::FifoRace race = testsupport::FifoRace::run(
        path(QStringLiteral("race")), "abc", kSwaps, [&](const QString &source, QString *other) {
            const Base64File::Result r = Base64File::convert(Base64File::Direction::Encode, source, out, cancel, {});
            if (r.status == Base64File::Status::Done && r.bytesRead == 3 && r.bytesWritten == 4)
                return testsupport::FifoRace::Outcome::Read;
            if (r.status == Base64File::Status::Unreadable && r.bytesRead == 0)
                return testsupport::FifoRace::Outcome::Refused;
            *other = QStringLiteral("status %1, read %2").arg(int(r.status)).arg(r.bytesRead);
            return testsupport::FifoRace::Outcome::Other;
        });
    qInfo("%d swaps, %d conversions, %d refusals", race.swaps, race.read, race.refused);
    QVERIFY2(!race.blocked, "the conversion waited in an open of the FIFO");
    QVERIFY2(race.wrong.isEmpty(), qPrintable(race.wrong.join(QStringLiteral("; "))));
    QVERIFY(race.swaps >= kSwaps);
    QVERIFY(race.read > 0 && race.refused > 0);
}

QTEST_GUILESS_MAIN(TestBase64File)
#include "tst_base64file.moc"
