// How many files of a list are read at once, and the spinning-disk answer
// read from a sysfs tree (a made-up one, laid out as the kernel lays it out).
#include "StorageKind.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


using namespace testsupport;

class TestStorageKind : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void rotationalFromSysfs_data();
    void rotationalFromSysfs();
    void unknownPathIsNotRotational_data();
    void unknownPathIsNotRotational();
};

void TestStorageKind::readers_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<bool>("rotational");
    QTest::addColumn<int>("expected");

    QTest::newRow("two cores, solid") << 2 << false << 2;
    QTest::newRow("two cores, spinning") << 2 << true << 1;
    QTest::newRow("one core") << 1 << false << 1;
    QTest::newRow("sixteen cores") << 16 << false << 16;
    QTest::newRow("sixty-four cores, capped") << 64 << false << 16;
    QTest::newRow("sixty-four cores, spinning") << 64 << true << 1;
    QTest::newRow("count unknown (0)") << 0 << false << 1;
    QTest::newRow("count unknown (-1)") << -1 << false << 1;
}

void TestStorageKind::readers()
{
    QFETCH(int, processors);
    QFETCH(bool, rotational);
    QFETCH(int, expected);
    QCOMPARE(platform::readersFor(processors, rotational), expected);
}

void TestStorageKind::rotationalFromSysfs_data()
{
    QTest::addColumn<QByteArray>("diskAnswer"); // the whole disk's queue/rotational; null: no such file
    QTest::addColumn<QByteArray>("partitionAnswer"); // a queue in the partition's own folder; null: none, as in sysfs
    QTest::addColumn<bool>("askPartition"); // asked for 8:1 (the partition) rather than 8:0 (the disk)
    QTest::addColumn<bool>("expected");

    const QByteArray none;
    QTest::newRow("spinning disk") << QByteArray("1\n") << none << false << true;
    QTest::newRow("solid disk") << QByteArray("0\n") << none << false << false;
    QTest::newRow("partition of a spinning disk") << QByteArray("1\n") << none << true << true;
    QTest::newRow("partition of a solid disk") << QByteArray("0\n") << none << true << false;
    QTest::newRow("partition: the disk's answer, not one beside it")
        << QByteArray("1\n") << QByteArray("0\n") << true << true;
    QTest::newRow("answer without a newline") << QByteArray("1") << none << false << true;
    QTest::newRow("no queue: unknown") << none << none << false << false;
    QTest::newRow("partition, disk without a queue") << none << none << true << false;
    QTest::newRow("empty answer") << QByteArray("") << none << false << false;
    QTest::newRow("another word") << QByteArray("yes\n") << none << false << false;
    QTest::newRow("a larger number") << QByteArray("10\n") << none << false << false;
}

// dev/block/8:0 and 8:1 link into devices/, where the partition's folder sits
// inside its disk's and only the disk has a queue.
void TestStorageKind::rotationalFromSysfs()
{
    QFETCH(QByteArray, diskAnswer);
    QFETCH(QByteArray, partitionAnswer);
    QFETCH(bool, askPartition);
    QFETCH(bool, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir sys(root.path());
    const QString disk = QStringLiteral("devices/pci0000:00/0000:00:1f.2/ata1/host0/block/sda");
    QVERIFY(sys.mkpath(disk + QStringLiteral("/queue")));
    QVERIFY(sys.mkpath(disk + QStringLiteral("/sda1")));
    QVERIFY(sys.mkpath(QStringLiteral("dev/block")));
    QVERIFY(writeFile(sys.filePath(disk + QStringLiteral("/sda1/partition")), "1\n"));
    if (!diskAnswer.isNull())
        QVERIFY(writeFile(sys.filePath(disk + QStringLiteral("/queue/rotational")), diskAnswer));
    if (!partitionAnswer.isNull()) {
        QVERIFY(sys.mkpath(disk + QStringLiteral("/sda1/queue")));
        QVERIFY(writeFile(sys.filePath(disk + QStringLiteral("/sda1/queue/rotational")), partitionAnswer));
    }
    // Relative links, as sysfs has them.
    QVERIFY(QFile::link(QStringLiteral("../../") + disk, sys.filePath(QStringLiteral("dev/block/8:0"))));
    QVERIFY(QFile::link(QStringLiteral("../../") + disk + QStringLiteral("/sda1"),
                        sys.filePath(QStringLiteral("dev/block/8:1"))));

    const std::string at = QFile::encodeName(root.path()).toStdString();
    QCOMPARE(platform::isRotationalBlockDevice(at, 8, askPartition ? 1 : 0), expected);
    // A device the tree does not know is never taken for a spinning one.
    QCOMPARE(platform::isRotationalBlockDevice(at, 8, 2), false);
    QCOMPARE(platform::isRotationalBlockDevice(at, 259, 0), false);
}

void TestStorageKind::unknownPathIsNotRotational_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("missing") << QStringLiteral("/nonexistent/zelvarix/folder");
    // Pseudo file systems have a device number with no block device behind it.
    QTest::newRow("/proc") << QStringLiteral("/proc/self");
    QTest::newRow("/sys") << QStringLiteral("/sys/kernel");
}

void TestStorageKind::unknownPathIsNotRotational()
{
    QFETCH(QString, path);
    QCOMPARE(platform::isRotationalStorage(QFile::encodeName(path).toStdString()), false);
}

QTEST_GUILESS_MAIN(TestStorageKind)
#include "tst_storagekind.moc"
