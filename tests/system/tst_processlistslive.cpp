// The process lists of the CPU and memory pages over real processes: a child
// that keeps a core busy and one that holds memory, each under a name of its
// own, read by the pages' own timers.
#include "CpuUsagePage.h"
#include "PageKit.h"
#include "RamPage.h"
#include "TopProcessList.h"

#include <QLabel>
#include <QProcess>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

// A process_load child, killed when the test is done with it.
class Load
{
public:
    explicit Load(const QStringList &arguments)
    {
        child.start(QStringLiteral(ZELVARIX_PROCESS_LOAD), arguments);
        if (child.waitForStarted() && child.waitForReadyRead(30000))
            ready = child.readAll().startsWith("ready");
    }
    ~Load()
    {
        child.kill();
        child.waitForFinished();
    }
    bool isReady() const { return ready; }
    quint32 pid() const { return quint32(child.processId()); }

private:
    QProcess child;
    bool ready = false;
};

// A name no other process has, within the kernel's 15 bytes.
QString uniqueName(const char *kind)
{
    return QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(getpid() % 100000);
}

// The row of `pid`, as the list shows it on screen; -1 when it is not listed.
int rowOf(const TopProcessList &list, quint32 pid)
{
    const QList<ProcessRanking::Row> &rows = list.ranking().rows;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).pid == pid)
            return i;
    }
    return -1;
}

QString shownRows(const TopProcessList &list)
{
    QStringList rows;
    for (const ProcessRanking::Row &row : list.ranking().rows)
        rows << QStringLiteral("%1 (%2) %3").arg(row.name).arg(row.pid).arg(row.value);
    return rows.join(QStringLiteral("; ")) + list.ranking().note;
}

// The figure of a shown value, "12.5%" or "768.4 МБ".
double figureOf(QString text)
{
    text.remove(QLatin1Char('%')).remove(QStringLiteral(" МБ"));
    return text.toDouble();
}

} // namespace

class TestProcessListsLive : public QObject
{
    Q_OBJECT

private slots:
    void busyChildOnTheCpuList();
    void memoryHolderOnTheMemoryList();
    void listGivesWayInALowWindow_data();
    void listGivesWayInALowWindow();
};

void TestProcessListsLive::busyChildOnTheCpuList()
{
    const QString name = uniqueName("zbusy");
    Load busy({QStringLiteral("spin"), name});
    QVERIFY(busy.isReady());

    CpuUsagePage page;
    page.resize(588, 580);
    auto *list = page.findChild<TopProcessList *>(QStringLiteral("topProcesses"));
    QVERIFY(list);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The reading taken as the page shows has nothing to compare with.
    QCOMPARE(list->findChild<QLabel *>(QStringLiteral("processNote"))->text(), QStringLiteral("Измерение…"));
    QTRY_VERIFY2_WITH_TIMEOUT(rowOf(*list, busy.pid()) >= 0, qPrintable(shownRows(*list)), 10000);

    const int row = rowOf(*list, busy.pid());
    QCOMPARE(list->findChildren<StatusLine *>(QStringLiteral("processName")).at(row)->fullText(), name);
    const QString value = list->findChildren<QLabel *>(QStringLiteral("processValue")).at(row)->text();
    QCOMPARE(value, list->ranking().rows.at(row).value);
    // One thread fills one core at most: a share of all of them.
    const double oneCore = 100.0 / sysconf(_SC_NPROCESSORS_ONLN);
    QVERIFY2(figureOf(value) > 0.0 && figureOf(value) <= oneCore + 2.0, qPrintable(value));
}

void TestProcessListsLive::memoryHolderOnTheMemoryList()
{
    constexpr int kHeldMiB = 768;
    const QString name = uniqueName("zhold");
    Load holder({QStringLiteral("hold"), QString::number(kHeldMiB), name});
    QVERIFY(holder.isReady());

    RamPage page;
    page.resize(588, 580);
    auto *list = page.findChild<TopProcessList *>(QStringLiteral("topProcesses"));
    QVERIFY(list);
    // Hidden, the list reads nothing, whatever the timer does.
    QTest::qWait(2500);
    QVERIFY(list->ranking().rows.isEmpty());
    QCOMPARE(list->ranking().note, QStringLiteral("Измерение…"));

    // Shown, it reads at once, without waiting for the page's next tick.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY2_WITH_TIMEOUT(rowOf(*list, holder.pid()) >= 0, qPrintable(shownRows(*list)), 1500);

    const int row = rowOf(*list, holder.pid());
    QCOMPARE(list->findChildren<StatusLine *>(QStringLiteral("processName")).at(row)->fullText(), name);
    const QString value = list->findChildren<QLabel *>(QStringLiteral("processValue")).at(row)->text();
    QVERIFY2(value.endsWith(QStringLiteral(" МБ")) && figureOf(value) >= kHeldMiB && figureOf(value) < kHeldMiB + 32,
             qPrintable(value));
}

void TestProcessListsLive::listGivesWayInALowWindow_data()
{
    QTest::addColumn<bool>("cpu");
    QTest::newRow("CPU page") << true;
    QTest::newRow("memory page") << false;
}

// At 820 × 580 (a page of 588 × 580 beside the navigation) every row has
// room above the bottom margin; at the page's least height the list gives
// all of it up, heading included.
void TestProcessListsLive::listGivesWayInALowWindow()
{
    QFETCH(bool, cpu);
    std::unique_ptr<QWidget> page(cpu ? static_cast<QWidget *>(new CpuUsagePage) : new RamPage);
    auto *list = page->findChild<TopProcessList *>(QStringLiteral("topProcesses"));
    auto *heading = page->findChild<QLabel *>(QStringLiteral("topProcessesHeading"));
    QVERIFY(list && heading);
    page->resize(588, 580);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QTRY_COMPARE(list->rowsShown(), ProcessRanking::kListed);
    QVERIFY(heading->isVisible());
    QVERIFY(list->geometry().bottom() < page->height() - 28);

    page->resize(588, page->minimumSizeHint().height());
    QTRY_COMPARE(list->rowsShown(), 0);
    QVERIFY(!heading->isVisible());
    for (QLabel *label : list->findChildren<QLabel *>())
        QVERIFY2(!label->isVisible(), qPrintable(label->objectName()));
}

QTEST_MAIN(TestProcessListsLive)
#include "tst_processlistslive.moc"
