#include "DisksPage.h"
#include "SystemTestSupport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

Q_DECLARE_METATYPE(MountedVolume)

namespace {

constexpr qint64 GiB = qint64(1) << 30;
constexpr qint64 MiB = qint64(1) << 20;

// A volume without reserve or quota: all its free space is available.
MountedVolume disk(const QString &root, qint64 total, qint64 available,
                   const QString &device = QStringLiteral("/dev/sda1"),
                   const QString &fileSystem = QStringLiteral("ext4"))
{
    MountedVolume v;
    v.device = device;
    v.rootPath = root;
    v.fileSystemType = fileSystem;
    v.bytesTotal = total;
    v.bytesAvailable = available;
    v.bytesFree = available;
    v.valid = true;
    v.ready = true;
    return v;
}

// A volume with free space that the user may not fill (kept for the
// superuser, or beyond a quota).
MountedVolume reserved(const QString &root, qint64 total, qint64 free, qint64 available)
{
    MountedVolume v = disk(root, total, available);
    v.bytesFree = free;
    return v;
}

// Shows the page at its share of the 820 × 580 window, beside the
// 212-pixel navigation.
bool showAsInTheWindow(DisksPage &page)
{
    page.resize(820 - 212, 580);
    page.show();
    return QTest::qWaitForWindowExposed(&page);
}

// A volume list the test can change between refreshes.
struct FakeVolumes
{
    std::shared_ptr<QList<MountedVolume>> list = std::make_shared<QList<MountedVolume>>();
    DisksPage::VolumeLister lister() const
    {
        auto shared = list;
        return [shared] { return *shared; };
    }
};

QTableWidget *tableOf(const DisksPage &page)
{
    return page.findChild<QTableWidget *>();
}

QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(row, c) ? table->item(row, c)->text() : QStringLiteral("<none>"));
    return texts;
}

// A header's title, wrapped at its spaces within the section, is neither cut
// nor taller than the header.
bool headerFits(const QHeaderView *header, int section)
{
    const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics fm(header->font());
    const int room = header->sectionSize(section) - margin;
    const QRect needed = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text);
    return needed.width() <= room && needed.height() <= header->height();
}

QStringList mountPoints(const QTableWidget *table)
{
    QStringList roots;
    for (int r = 0; r < table->rowCount(); ++r)
        roots << table->item(r, 1)->text();
    return roots;
}

} // namespace

class TestDisksPage : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void volumeRow_data();
    void volumeRow();
    void onlyValidReadyLocalVolumesInOrder();
    void noVolumesLeavesHeadersOnly();
    void refreshReplacesRows();
    void onlyPercentageCentred();
    void columnsFitHeadersAndCells();
    void sevenColumnsInTheWindow_data();
    void sevenColumnsInTheWindow();
    void usageBarShowsThePercentage_data();
    void usageBarShowsThePercentage();
};

void TestDisksPage::defaults()
{
    FakeVolumes volumes;
    DisksPage page(volumes.lister());
    auto *layout = qobject_cast<QVBoxLayout *>(page.layout());
    QCOMPARE(layout->count(), 3);

    auto *row = qobject_cast<QHBoxLayout *>(layout->itemAt(1)->layout());
    QVERIFY(row);
    auto *description = qobject_cast<QLabel *>(row->itemAt(0)->widget());
    QVERIFY(description);
    QCOMPARE(description->objectName(), QStringLiteral("description"));
    QCOMPARE(description->text(), QStringLiteral("Смонтированные дисковые устройства."));
    QCOMPARE(row->stretch(0), 1);
    auto *button = qobject_cast<QPushButton *>(row->itemAt(1)->widget());
    QVERIFY(button);
    QCOMPARE(button->objectName(), QStringLiteral("secondaryButton"));
    QCOMPARE(button->text(), QStringLiteral("Обновить"));
    QCOMPARE(row->stretch(1), 0);

    QTableWidget *table = tableOf(page);
    QVERIFY(table);
    QCOMPARE(layout->itemAt(2)->widget(), table);
    QCOMPARE(layout->stretch(2), 1);
    QVERIFY(table->objectName().isEmpty());
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"Диск", "Точка монтирования", "Файловая система", "Всего", "Занято",
                                   "Свободно", "Занято"}));
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(table->alternatingRowColors());
    QVERIFY(!table->isSortingEnabled());
}

void TestDisksPage::volumeRow_data()
{
    QTest::addColumn<MountedVolume>("volume");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("500 GiB with 123.4 GiB available")
        << disk("/", 500 * GiB, qint64(123.4 * GiB))
        << QStringList{"/dev/sda1", "/", "ext4", "500.00 ГБ", "376.60 ГБ", "123.40 ГБ", "75%"};
    QTest::newRow("one byte short of 1 GiB is megabytes")
        << disk("/boot", GiB - 1, GiB - 1)
        << QStringList{"/dev/sda1", "/boot", "ext4", "1024.0 МБ", "—", "1024.0 МБ", "0%"};
    QTest::newRow("exactly 1 GiB, 1 MiB and 500 bytes")
        << disk("/small", GiB, MiB + 500)
        << QStringList{"/dev/sda1", "/small", "ext4", "1.00 ГБ", "1023.0 МБ", "1.0 МБ", "99%"};
    QTest::newRow("under 1 MiB available")
        << disk("/efi", 512 * MiB, 500)
        << QStringList{"/dev/sda1", "/efi", "ext4", "512.0 МБ", "512.0 МБ", "0.0 МБ", "99%"};
    QTest::newRow("nothing used") << disk("/data", 2 * GiB, 2 * GiB)
                                  << QStringList{"/dev/sda1", "/data", "ext4", "2.00 ГБ", "—", "2.00 ГБ", "0%"};
    QTest::newRow("full") << disk("/full", 2 * GiB, 0)
                          << QStringList{"/dev/sda1", "/full", "ext4", "2.00 ГБ", "2.00 ГБ", "—", "100%"};
    QTest::newRow("available above total") << disk("/odd", GiB, 2 * GiB)
                                           << QStringList{"/dev/sda1", "/odd", "ext4", "1.00 ГБ", "—", "2.00 ГБ", "0%"};
    QTest::newRow("no size reported") << disk("/empty", 0, 0)
                                      << QStringList{"/dev/sda1", "/empty", "ext4", "—", "—", "—", "0%"};
    QTest::newRow("5 % reserve counts as free, not used")
        << reserved("/", 250 * GiB, 234 * GiB, 221 * GiB + GiB / 2)
        << QStringList{"/dev/sda1", "/", "ext4", "250.00 ГБ", "16.00 ГБ", "221.50 ГБ", "6%"};
    QTest::newRow("half reserved, empty")
        << reserved("/reserved", 100 * MiB, 100 * MiB, 50 * MiB)
        << QStringList{"/dev/sda1", "/reserved", "ext4", "100.0 МБ", "—", "50.0 МБ", "0%"};
    QTest::newRow("user's share full, reserve left")
        << reserved("/reserved", 100 * MiB, 40 * MiB, 0)
        << QStringList{"/dev/sda1", "/reserved", "ext4", "100.0 МБ", "60.0 МБ", "—", "60%"};
    QTest::newRow("device and mount point in Cyrillic")
        << disk("/media/Флешка", 8 * GiB, 6 * GiB, "/dev/sdb1", "vfat")
        << QStringList{"/dev/sdb1", "/media/Флешка", "vfat", "8.00 ГБ", "2.00 ГБ", "6.00 ГБ", "25%"};
}

void TestDisksPage::volumeRow()
{
    QFETCH(MountedVolume, volume);
    QFETCH(QStringList, cells);
    FakeVolumes volumes;
    *volumes.list = {volume};
    DisksPage page(volumes.lister());
    QTableWidget *table = tableOf(page);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(rowTexts(table, 0), cells);
}

void TestDisksPage::onlyValidReadyLocalVolumesInOrder()
{
    FakeVolumes volumes;
    MountedVolume invalid = disk("/invalid", GiB, GiB);
    invalid.valid = false;
    MountedVolume notReady = disk("/media/cdrom", 0, 0, "/dev/sr0", "iso9660");
    notReady.ready = false;
    *volumes.list = {disk("/home", 4 * GiB, GiB, "/dev/sda3"),
                     invalid,
                     disk("/run", GiB, GiB, "tmpfs", "tmpfs"),
                     notReady,
                     disk("/snap/core/1", 100 * MiB, 0, "/dev/loop0", "squashfs"),
                     disk("/mnt/share", 9 * GiB, GiB, "//server/share", "cifs"),
                     disk("/", 8 * GiB, GiB, "/dev/sda2")};
    DisksPage page(volumes.lister());
    // Qt's order, not sorted.
    QCOMPARE(mountPoints(tableOf(page)), (QStringList{"/home", "/"}));
}

void TestDisksPage::noVolumesLeavesHeadersOnly()
{
    FakeVolumes volumes;
    *volumes.list = {disk("/run", GiB, GiB, "tmpfs", "tmpfs")};
    DisksPage page(volumes.lister());
    QTableWidget *table = tableOf(page);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 7);
}

void TestDisksPage::refreshReplacesRows()
{
    FakeVolumes volumes;
    *volumes.list = {disk("/", 8 * GiB, GiB), disk("/media/usb", 4 * GiB, 3 * GiB, "/dev/sdb1"),
                     disk("/data", 2 * GiB, GiB, "/dev/sdc1")};
    DisksPage page(volumes.lister());
    QTableWidget *table = tableOf(page);
    QCOMPARE(table->rowCount(), 3);

    // The stick is pulled and the data disk filled up.
    *volumes.list = {disk("/", 8 * GiB, GiB), disk("/data", 2 * GiB, 0, "/dev/sdc1")};
    auto *button = page.findChild<QPushButton *>(QStringLiteral("secondaryButton"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(mountPoints(table), (QStringList{"/", "/data"}));
    QCOMPARE(rowTexts(table, 1).last(), QStringLiteral("100%"));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 2);
}

void TestDisksPage::onlyPercentageCentred()
{
    FakeVolumes volumes;
    *volumes.list = {disk("/", 8 * GiB, GiB), disk("/home", 8 * GiB, GiB, "/dev/sda3")};
    DisksPage page(volumes.lister());
    QTableWidget *table = tableOf(page);
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < 6; ++c)
            QVERIFY(!table->item(r, c)->data(Qt::TextAlignmentRole).isValid());
        QCOMPARE(table->item(r, 6)->textAlignment(), int(Qt::AlignCenter));
    }
}

void TestDisksPage::columnsFitHeadersAndCells()
{
    FakeVolumes volumes;
    *volumes.list = {disk("/", 8 * GiB, GiB)};
    DisksPage page(volumes.lister());
    page.resize(820, 580);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableWidget *table = tableOf(page);
    QHeaderView *header = table->horizontalHeader();

    *volumes.list = {disk("/media/очень-длинная-точка-монтирования", 8 * GiB, GiB, "/dev/sdb1")};
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("secondaryButton")), Qt::LeftButton);
    for (int c = 0; c < 6; ++c) {
        QVERIFY2(headerFits(header, c), qPrintable(QString::number(c)));
        QVERIFY(header->sectionSize(c) > table->fontMetrics().horizontalAdvance(table->item(0, c)->text()));
    }
}

void TestDisksPage::sevenColumnsInTheWindow_data()
{
    QTest::addColumn<QList<MountedVolume>>("list");
    QTest::newRow("one short volume") << QList<MountedVolume>{disk("/", 8 * GiB, GiB)};
    QTest::newRow("a desktop: nvme, boot, efi, home")
        << QList<MountedVolume>{disk("/", 234 * GiB, 200 * GiB, "/dev/nvme0n1p2"),
                                disk("/boot", 1 * GiB, 700 * MiB, "/dev/nvme0n1p1"),
                                disk("/boot/efi", 512 * MiB, 500 * MiB, "/dev/nvme0n1p3", "vfat"),
                                disk("/home", 1800 * GiB, 900 * GiB, "/dev/nvme1n1p1", "btrfs")};
    QTest::newRow("device mapper and a long Cyrillic mount point")
        << QList<MountedVolume>{disk("/media/пользователь/Резервные копии за прошлый год", 3726 * GiB, 10 * GiB,
                                     "/dev/mapper/luks-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "ext4")};
    QList<MountedVolume> many;
    for (int i = 0; i < 40; ++i)
        many << disk(QStringLiteral("/srv/volume-%1").arg(i), (i + 1) * GiB, GiB / 2,
                     QStringLiteral("/dev/sd%1").arg(QChar(u'a' + i % 26)));
    QTest::newRow("forty volumes: a vertical scroll bar as well") << many;
}

// Every column starts inside the table's view and the last one ends in it,
// so nothing needs a horizontal scroll bar; the figures are whole, the
// headers are not cut, and the paths keep at least their header's width.
void TestDisksPage::sevenColumnsInTheWindow()
{
    QFETCH(QList<MountedVolume>, list);
    FakeVolumes volumes;
    *volumes.list = list;
    DisksPage page(volumes.lister());
    QVERIFY(showAsInTheWindow(page));
    QTableWidget *table = tableOf(page);
    QHeaderView *header = table->horizontalHeader();

    QTRY_VERIFY(!table->horizontalScrollBar()->isVisible());
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    int right = 0;
    for (int c = 0; c < 7; ++c) {
        QVERIFY2(headerFits(header, c), qPrintable(header->model()->headerData(c, Qt::Horizontal).toString()));
        right = header->sectionViewportPosition(c) + header->sectionSize(c);
    }
    QVERIFY2(right <= table->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(right).arg(table->viewport()->width())));
    const QFontMetrics fm = table->fontMetrics();
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 2; c < 6; ++c)
            QVERIFY(header->sectionSize(c) > fm.horizontalAdvance(table->item(r, c)->text()));
        // The whole figure, and a bar under it no shorter than 40 pixels.
        QVERIFY(header->sectionSize(6) >= qMax(fm.horizontalAdvance(QStringLiteral("100%")), 40));
    }
    for (int c = 0; c < 2; ++c)
        QVERIFY(header->sectionSize(c) >= 48);
}

// The percentage cell draws its figure and a bar filled to it: along the
// bar's middle line, the filled part is that share of the bar.
void TestDisksPage::usageBarShowsThePercentage_data()
{
    QTest::addColumn<int>("availablePercent");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QColor>("fill");
    const QColor blue(0x4b, 0x8c, 0xf8);
    QTest::newRow("empty") << 100 << 0 << blue;
    QTest::newRow("a quarter") << 75 << 25 << blue;
    QTest::newRow("three quarters") << 25 << 75 << blue;
    QTest::newRow("nearly full is red") << 5 << 95 << QColor(0xc6, 0x28, 0x28);
}

void TestDisksPage::usageBarShowsThePercentage()
{
    QFETCH(int, availablePercent);
    QFETCH(int, percent);
    QFETCH(QColor, fill);
    FakeVolumes volumes;
    *volumes.list = {disk("/", 100 * GiB, availablePercent * GiB)};
    DisksPage page(volumes.lister());
    QVERIFY(showAsInTheWindow(page));
    QTableWidget *table = tableOf(page);
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("%1%").arg(percent));
    table->clearSelection();

    const QRect cell = table->visualItemRect(table->item(0, 6));
    const QImage image = table->viewport()->grab(cell).toImage();
    const QColor track(0xe4, 0xe8, 0xee);
    // The bar's middle line is the row with the most track or fill pixels.
    int bestFilled = 0, bestTotal = 0;
    for (int y = 0; y < image.height(); ++y) {
        int filled = 0, empty = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            filled += c == fill;
            empty += c == track;
        }
        if (filled + empty > bestTotal) {
            bestTotal = filled + empty;
            bestFilled = filled;
        }
    }
    QVERIFY2(bestTotal >= 40, qPrintable(QString::number(bestTotal)));
    const double shown = 100.0 * bestFilled / bestTotal;
    // Round ends and the smallest visible fill cost a few pixels.
    QVERIFY2(qAbs(shown - percent) <= 8.0, qPrintable(QStringLiteral("%1 % shown for %2 %").arg(shown).arg(percent)));
}

QTEST_MAIN(TestDisksPage)
#include "tst_diskspage.moc"
