// Every digest of a file from one read on Windows: the system's own digests,
// fed on several threads, agree with Qt's on the same bytes, for a Cyrillic
// name and over many chunks; and "Отмена" stops the reading.
#include "Digest.h"
#include "HashChoices.h"
#include "HashJob.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<QCryptographicHash::Algorithm> everyAlgorithm()
{
    QList<QCryptographicHash::Algorithm> all;
    for (int i = 0; i < HashChoices::kCount; ++i)
        all << HashChoices::algorithm(i);
    return all;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestAllDigestsWindows : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQtOnTheSameBytes_data();
    void sameAsQtOnTheSameBytes();
    void cancelStopsTheReading();
};

void TestAllDigestsWindows::sameAsQtOnTheSameBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");

    QTest::newRow("empty file") << QStringLiteral("empty.bin") << 0;
    QTest::newRow("Cyrillic name, a few bytes") << QStringLiteral("образ диска.iso") << 3;
    QTest::newRow("many chunks and a tail") << QStringLiteral("large.bin") << (21 << 20) + 7;
}

void TestAllDigestsWindows::sameAsQtOnTheSameBytes()
{
    QFETCH(QString, name);
    QFETCH(int, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &c : bytes)
        c = static_cast<char>(random.bounded(256));
    const QString path = dir.filePath(name);
    QVERIFY(writeBytes(path, bytes));

    HashJob job;
    QSignalSpy finished(&job, &HashJob::finished);
    job.startFileAll(path, everyAlgorithm());
    QVERIFY(finished.wait(60000));
    const MultiHasher::Result result = job.allResult();
    QCOMPARE(result.status, FileHasher::Status::Done);
    QCOMPARE(result.hex.size(), HashChoices::kCount);
    for (int i = 0; i < HashChoices::kCount; ++i) {
        const QString qt = QString::fromLatin1(
            Digest::hash(bytes, HashChoices::algorithm(i), Digest::Backend::QtCore).toHex());
        QVERIFY2(result.hex[i] == qt, qPrintable(HashChoices::name(i)));
    }
}

void TestAllDigestsWindows::cancelStopsTheReading()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    QFile file(path);
    // Long enough that the reading is still going when it is cancelled.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(4096) << 20));
    file.close();

    HashJob job;
    QSignalSpy progress(&job, &HashJob::progress);
    QSignalSpy finished(&job, &HashJob::finished);
    job.startFileAll(path, everyAlgorithm());
    QVERIFY(progress.wait(30000));
    job.cancel();
    QVERIFY(finished.wait(10000));
    QCOMPARE(job.allResult().status, FileHasher::Status::Interrupted);
}

QTEST_GUILESS_MAIN(TestAllDigestsWindows)
#include "tst_alldigests_windows.moc"
