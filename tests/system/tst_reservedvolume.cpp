// The disks page on a small ext4 file system with half of it reserved for the
// superuser (made and mounted by run-with-reserved-volume.sh): "Занято" is
// what df calls used, not the reserve as well.
#include "DfReading.h"
#include "DisksPage.h"
#include "MountedVolume.h"
#include "SystemText.h"

#include <QTableWidget>
#include <QTest>

class TestReservedVolume : public QObject
{
    Q_OBJECT

private slots:
    void usedIsDfUsed();
};

void TestReservedVolume::usedIsDfUsed()
{
    const QString root = qEnvironmentVariable("ZELVARIX_RESERVED_VOLUME");
    QVERIFY2(!root.isEmpty(), "ZELVARIX_RESERVED_VOLUME is not set: run through run-with-reserved-volume.sh");

    // Nothing writes to this volume, so df and the page see the same figures.
    const QHash<QString, DfFigures> df = readDf();
    QVERIFY2(df.contains(root), qPrintable(QStringList(df.keys()).join(QLatin1Char(' '))));
    const DfFigures expected = df.value(root);

    MountedVolume volume;
    for (const MountedVolume &v : readMountedVolumes()) {
        if (v.rootPath == root)
            volume = v;
    }
    QCOMPARE(volume.rootPath, root);
    // The file system keeps its half: the reserve is what makes this test worth running.
    QVERIFY2(volume.bytesFree - volume.bytesAvailable > volume.bytesTotal / 3,
             qPrintable(QStringLiteral("free %1, available %2").arg(volume.bytesFree).arg(volume.bytesAvailable)));

    DisksPage page;
    auto *table = page.findChild<QTableWidget *>();
    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 1)->text() == root)
            row = r;
    }
    QVERIFY2(row >= 0, "the reserved volume is not listed");

    const qint64 oldUsed = volume.bytesTotal - volume.bytesAvailable;
    qInfo("df: size %lld, used %lld, available %lld", expected.size, expected.used, expected.available);
    qInfo("page: %s of %s used (%s), %s free; counted with the reserve, used was %s (%d%%)",
          qPrintable(table->item(row, 4)->text()), qPrintable(table->item(row, 3)->text()),
          qPrintable(table->item(row, 6)->text()), qPrintable(table->item(row, 5)->text()),
          qPrintable(SystemText::diskBytes(oldUsed)), SystemText::fillPercentage(volume.bytesTotal, oldUsed));

    QCOMPARE(volume.bytesTotal, expected.size);
    QCOMPARE(volume.bytesTotal - volume.bytesFree, expected.used);
    QCOMPARE(table->item(row, 3)->text(), SystemText::diskBytes(expected.size));
    QCOMPARE(table->item(row, 4)->text(), SystemText::diskBytes(expected.used));
    QCOMPARE(table->item(row, 5)->text(), SystemText::diskBytes(expected.available));
    QCOMPARE(table->item(row, 6)->text(),
             QStringLiteral("%1%").arg(int(double(expected.used) * 100.0 / double(expected.size))));
}

QTEST_MAIN(TestReservedVolume)
#include "tst_reservedvolume.moc"
