// What the system pages show when the facts they read are hostile or absurd:
// host names and volume labels are chosen by users (a USB stick can carry any
// label, a machine any name), and counters come from the kernel as they are.
// Every row states what the page must show and that it showed it at once.
#include "ComputerFacts.h"
#include "CpuUsagePage.h"
#include "DisksPage.h"
#include "MountedVolume.h"
#include "Platform.h"
#include "RamPage.h"
#include "Robustness.h"
#include "SysInfoPage.h"
#include "TestFiles.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <limits>

Q_DECLARE_METATYPE(platform::CpuTimes)
Q_DECLARE_METATYPE(platform::MemInfo)

using namespace testsupport;

namespace {

constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

QString longName()
{
    return QString(10000, QLatin1Char('x'));
}

} // namespace

class TestBadInputSystem : public QObject
{
    Q_OBJECT

private slots:
    void computerNames_data();
    void computerNames();
    void volumeNames_data();
    void volumeNames();
    void memoryReadings_data();
    void memoryReadings();
    void cpuSamples_data();
    void cpuSamples();
};

void TestBadInputSystem::computerNames_data()
{
    QTest::addColumn<QString>("name"); // given as host name and as processor name
    QTest::addColumn<QString>("shown"); // how both lines show it

    QTest::newRow("markup tags") << QStringLiteral("<b>x</b><img src=x>") << QStringLiteral("<b>x</b><img src=x>");
    QTest::newRow("html entity") << QStringLiteral("&amp;") << QStringLiteral("&amp;");
    QTest::newRow("newline shows as a blank") << QStringLiteral("a\nb") << QStringLiteral("a b");
    QTest::newRow("10 000 characters") << longName() << longName();
    QTest::newRow("non-ASCII") << QStringLiteral("рабочий-ПК") << QStringLiteral("рабочий-ПК");
}

void TestBadInputSystem::computerNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    ComputerFacts facts;
    facts.hostName = name;
    facts.productName = QStringLiteral("Debian GNU/Linux 12");
    facts.kernelType = QStringLiteral("linux");
    facts.kernelVersion = QStringLiteral("6.1.0");
    facts.cpuArchitecture = QStringLiteral("x86_64");
    facts.processorName = name;
    facts.logicalProcessors = 2;

    Heartbeat heartbeat;
    SysInfoPage page(facts);
    auto *info = page.findChild<QTextEdit *>(QStringLiteral("infoText"));
    QVERIFY(info);
    const QStringList lines = info->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Хост: ") + shown);
    QCOMPARE(lines.value(4), QStringLiteral("CPU: ") + shown);
    QCOMPARE(lines.size(), 7);
    QTRY_VERIFY(heartbeat.tickCount() > 0);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

void TestBadInputSystem::volumeNames_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<QStringList>("sizes"); // total, used, free and the fill percentage

    const qint64 gib = qint64(1) << 30;
    const QStringList tenGiBHalfFree = {QStringLiteral("10.00 ГБ"), QStringLiteral("5.00 ГБ"),
                                        QStringLiteral("5.00 ГБ"), QStringLiteral("50%")};
    QTest::newRow("markup in the label") << QStringLiteral("/dev/sdb1") << QStringLiteral("/media/<b>stick</b>&amp;")
                                         << 10 * gib << 5 * gib << tenGiBHalfFree;
    QTest::newRow("newline in the label") << QStringLiteral("/dev/sdb1") << QStringLiteral("/media/usb\nstick")
                                          << 10 * gib << 5 * gib << tenGiBHalfFree;
    QTest::newRow("NUL character in the label") << QStringLiteral("/dev/sdb1") << QStringLiteral("/media/a") + nul() + QStringLiteral("b")
                                                << 10 * gib << 5 * gib << tenGiBHalfFree;
    QTest::newRow("10 000-character label") << QStringLiteral("/dev/sdb1") << QStringLiteral("/media/") + longName()
                                            << 10 * gib << 5 * gib << tenGiBHalfFree;
    QTest::newRow("non-ASCII label") << QStringLiteral("/dev/sdb1") << QStringLiteral("/media/флешка")
                                     << 10 * gib << 5 * gib << tenGiBHalfFree;
    QTest::newRow("largest size a volume can report, all of it used")
        << QStringLiteral("/dev/sdb1") << QStringLiteral("/media/huge") << std::numeric_limits<qint64>::max() << qint64(0)
        << QStringList{QStringLiteral("8589934592.00 ГБ"), QStringLiteral("8589934592.00 ГБ"), QStringLiteral("—"),
                       QStringLiteral("100%")};
    // Used is what the total exceeds the available space by: four bytes here.
    QTest::newRow("negative sizes") << QStringLiteral("/dev/sdb1") << QStringLiteral("/media/odd") << qint64(-1)
                                    << qint64(-5) << QStringList{QStringLiteral("—"), QStringLiteral("0.0 МБ"),
                                                                 QStringLiteral("—"), QStringLiteral("0%")};
}

void TestBadInputSystem::volumeNames()
{
    QFETCH(QString, device);
    QFETCH(QString, mountPoint);
    QFETCH(qint64, total);
    QFETCH(qint64, available);
    QFETCH(QStringList, sizes);

    MountedVolume volume;
    volume.device = device;
    volume.rootPath = mountPoint;
    volume.fileSystemType = QStringLiteral("vfat");
    volume.bytesTotal = total;
    volume.bytesAvailable = available;
    volume.bytesFree = available; // no reserve
    volume.valid = true;
    volume.ready = true;

    Heartbeat heartbeat;
    DisksPage page([volume] { return QList<MountedVolume>{volume}; });
    auto *table = page.findChild<QTableWidget *>();
    auto *refresh = page.findChild<QPushButton *>(QStringLiteral("secondaryButton"));
    QVERIFY(table && refresh);
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 1);
    const QStringList expected = QStringList{device, mountPoint, QStringLiteral("vfat")} + sizes;
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << table->item(0, column)->text();
    QCOMPARE(cells, expected);
    QTRY_VERIFY(heartbeat.tickCount() > 0);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

void TestBadInputSystem::memoryReadings_data()
{
    QTest::addColumn<platform::MemInfo>("reading");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<int>("bar");

    QTest::newRow("every figure at the top of its counter")
        << platform::MemInfo{kMax64, kMax64, kMax64, kMax64, true}
        << QStringLiteral("0% (0.00 ГБ из 17179869184.00 ГБ)") << 0;
    QTest::newRow("largest total, nothing available")
        << platform::MemInfo{kMax64, 0, 0, 0, true} << QStringLiteral("100% (17179869184.00 ГБ из 17179869184.00 ГБ)") << 100;
    QTest::newRow("one byte of memory") << platform::MemInfo{1, 0, 0, 0, true}
                                        << QStringLiteral("100% (0.00 ГБ из 0.00 ГБ)") << 100;
}

void TestBadInputSystem::memoryReadings()
{
    QFETCH(platform::MemInfo, reading);
    QFETCH(QString, usage);
    QFETCH(int, bar);

    Heartbeat heartbeat;
    RamPage page([reading] { return reading; });
    auto *label = page.findChild<QLabel *>(QStringLiteral("usageLabel"));
    auto *progress = page.findChild<QProgressBar *>();
    QVERIFY(label && progress);
    QCOMPARE(label->text(), usage);
    QCOMPARE(progress->value(), bar);
    QTRY_VERIFY(heartbeat.tickCount() > 0);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

void TestBadInputSystem::cpuSamples_data()
{
    QTest::addColumn<platform::CpuTimes>("first");
    QTest::addColumn<platform::CpuTimes>("second");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<int>("bar");

    // More idle than elapsed time is shown as computed, only the bar is clamped.
    QTest::newRow("idle leaps by the whole counter in one tick")
        << platform::CpuTimes{1, 1000} << platform::CpuTimes{kMax64, 1001}
        << QStringLiteral("-1844674407370955161600.0%") << 0;
    QTest::newRow("total leaps from one to the top of the counter")
        << platform::CpuTimes{0, 1} << platform::CpuTimes{0, kMax64} << QStringLiteral("100.0%") << 100;
}

void TestBadInputSystem::cpuSamples()
{
    QFETCH(platform::CpuTimes, first);
    QFETCH(platform::CpuTimes, second);
    QFETCH(QString, figure);
    QFETCH(int, bar);

    Heartbeat heartbeat;
    bool firstTaken = false;
    CpuUsagePage page([&] {
        const platform::CpuTimes next = firstTaken ? second : first;
        firstTaken = true;
        return next;
    });
    QVERIFY(QMetaObject::invokeMethod(&page, "refresh"));
    auto *label = page.findChild<QLabel *>(QStringLiteral("valueLabel"));
    auto *progress = page.findChild<QProgressBar *>();
    QVERIFY(label && progress);
    QCOMPARE(label->text(), figure);
    QCOMPARE(progress->value(), bar);
    QTRY_VERIFY(heartbeat.tickCount() > 0);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

QTEST_MAIN(TestBadInputSystem)
#include "tst_badinput_system.moc"
