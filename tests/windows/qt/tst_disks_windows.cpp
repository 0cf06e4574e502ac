// The disks page over the system's real volumes: every lettered drive that
// QStorageInfo reports ready is a row, in Qt's order, and nothing else is.
#include "DisksPage.h"

#include <QRegularExpression>
#include <QStorageInfo>
#include <QTableWidget>
#include <QTest>

class TestDisksWindows : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreTheLetteredDrives();
};

void TestDisksWindows::rowsAreTheLetteredDrives()
{
    static const QRegularExpression driveRoot(QStringLiteral("^[A-Za-z]:/$"));
    QStringList expected;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && driveRoot.match(volume.rootPath()).hasMatch())
            expected << volume.rootPath();
    // Every Windows system has its system drive, and Wine its C: too.
    QVERIFY2(expected.contains(QStringLiteral("C:/")), qPrintable(expected.join(u' ')));

    DisksPage page;
    auto *table = page.findChild<QTableWidget *>();
    QVERIFY(table);
    QStringList shown;
    for (int row = 0; row < table->rowCount(); ++row) {
        shown << table->item(row, 1)->text();
        // Sizes are read for each drive shown, not left at zero.
        QVERIFY2(table->item(row, 3)->text() != QStringLiteral("—"), qPrintable(shown.last()));
    }
    QCOMPARE(shown, expected);
}

QTEST_MAIN(TestDisksWindows)
#include "tst_disks_windows.moc"
