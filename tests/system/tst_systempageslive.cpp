// The four system pages on the machine running the tests, with their real
// readings, compared with what /proc, Qt and the C library say on their own.
#include "CpuUsagePage.h"
#include "DfReading.h"
#include "DiskUsage.h"
#include "DisksPage.h"
#include "HistoryGraph.h"
#include "MountedVolume.h"
#include "ProcessorBars.h"
#include "RamPage.h"
#include "SysInfoPage.h"
#include "SystemText.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <unistd.h>

namespace {

QByteArray readProcFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSystemPagesLive : public QObject
{
    Q_OBJECT

private slots:
    void cpuLoadWithinRange();
    void memoryTotalIsProcMeminfo();
    void rootFileSystemListed();
    void usedIsDfUsedOnEveryLocalVolume();
    void computerFacts();
};

void TestSystemPagesLive::cpuLoadWithinRange()
{
    CpuUsagePage page;
    auto *value = page.findChild<QLabel *>(QStringLiteral("valueLabel"));
    auto *bar = page.findChild<QProgressBar *>();
    QVERIFY(value && bar);
    QTRY_VERIFY_WITH_TIMEOUT(value->text() != QStringLiteral("—"), 3000);
    const QString text = value->text();
    QVERIFY2(text.endsWith(QLatin1Char('%')), qPrintable(text));
    bool ok = false;
    const double percent = text.chopped(1).toDouble(&ok);
    QVERIFY2(ok, qPrintable(text));
    QVERIFY2(percent >= 0.0 && percent <= 100.0, qPrintable(text));
    QVERIFY(qAbs(bar->value() - percent) <= 0.5 + 1e-9);

    // One bar per online processor, each from the same tick; one graph point.
    const std::vector<int> processors = page.findChild<ProcessorBars *>()->values();
    QCOMPARE(long(processors.size()), sysconf(_SC_NPROCESSORS_ONLN));
    for (const int load : processors)
        QVERIFY(load >= 0 && load <= 100);
    const std::vector<double> history = page.findChild<HistoryGraph *>()->values(0);
    QVERIFY(!history.empty());
    // The figure shows the same load to one decimal.
    QVERIFY2(qAbs(history.back() - qBound(0.0, percent, 100.0)) <= 0.05 + 1e-9,
             qPrintable(QStringLiteral("%1 vs %2").arg(history.back()).arg(text)));
}

void TestSystemPagesLive::memoryTotalIsProcMeminfo()
{
    const auto match = QRegularExpression(QStringLiteral("^MemTotal:\\s+(\\d+) kB$"),
                                          QRegularExpression::MultilineOption)
                           .match(QString::fromLatin1(readProcFile("/proc/meminfo")));
    QVERIFY(match.hasMatch());
    const double totalGiB = match.captured(1).toDouble() / (1024.0 * 1024.0);

    RamPage page;
    auto *usage = page.findChild<QLabel *>(QStringLiteral("usageLabel"));
    const auto lines = page.findChildren<QLabel *>(QStringLiteral("description"));
    auto *bar = page.findChild<QProgressBar *>();
    QVERIFY(usage && lines.size() == 2 && bar);
    const QString text = usage->text();
    QVERIFY2(text.endsWith(QStringLiteral(" из %1 ГБ)").arg(QString::number(totalGiB, 'f', 2))),
             qPrintable(text));
    QVERIFY(bar->value() >= 0 && bar->value() <= 100);
    QVERIFY(lines.at(0)->text().startsWith(QStringLiteral("Свободно: ")));
    QVERIFY(lines.at(1)->text() == QStringLiteral("Swap не настроен")
            || lines.at(1)->text().startsWith(QStringLiteral("Swap: занято ")));
}

void TestSystemPagesLive::rootFileSystemListed()
{
    DisksPage page;
    auto *table = page.findChild<QTableWidget *>();
    QVERIFY(table);
    QStringList roots;
    for (int r = 0; r < table->rowCount(); ++r)
        roots << table->item(r, 1)->text();
    const int row = int(roots.indexOf(QStringLiteral("/")));
    QVERIFY2(row >= 0, qPrintable(roots.join(QLatin1Char(' '))));
    QVERIFY2(table->item(row, 0)->text().startsWith(QStringLiteral("/dev/")),
             qPrintable(table->item(row, 0)->text()));
    const QString total = table->item(row, 3)->text();
    QVERIFY2(total.endsWith(QStringLiteral(" ГБ")) || total.endsWith(QStringLiteral(" МБ")), qPrintable(total));
    QVERIFY(table->item(row, 6)->text().endsWith(QLatin1Char('%')));
    QVERIFY(!roots.contains(QStringLiteral("/proc")));
    QVERIFY(!roots.contains(QStringLiteral("/sys")));
}

// Every volume the page lists, held against df read just before and just
// after: other programs may be writing, so the page's used bytes must lie
// between the two readings (a few tries, in case writes and deletions cross).
void TestSystemPagesLive::usedIsDfUsedOnEveryLocalVolume()
{
    QStringList mismatches;
    int listed = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        mismatches.clear();
        const QHash<QString, DfFigures> before = readDf();
        const QList<MountedVolume> volumes = readMountedVolumes();
        DisksPage page;
        const QHash<QString, DfFigures> after = readDf();
        auto *table = page.findChild<QTableWidget *>();
        listed = table->rowCount();
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString root = table->item(r, 1)->text();
            if (!before.contains(root) || !after.contains(root)) {
                mismatches << root + QStringLiteral(": not in df");
                continue;
            }
            const qint64 low = qMin(before[root].used, after[root].used);
            const qint64 high = qMax(before[root].used, after[root].used);
            qint64 used = -1;
            for (const MountedVolume &v : volumes) {
                if (v.rootPath == root)
                    used = diskUsage(v.bytesTotal, v.bytesFree, v.bytesAvailable).used;
            }
            const QStringList shown{SystemText::diskBytes(low), SystemText::diskBytes(high)};
            if (used < low || used > high || !shown.contains(table->item(r, 4)->text()))
                mismatches << QStringLiteral("%1: page %2 (%3 bytes), df %4 … %5")
                                  .arg(root, table->item(r, 4)->text()).arg(used).arg(low).arg(high);
            else
                qInfo("%s: used %lld bytes, df %lld, shown %s", qPrintable(root), used, after[root].used,
                      qPrintable(table->item(r, 4)->text()));
        }
        if (mismatches.isEmpty())
            break;
    }
    QVERIFY2(listed > 0, "no local volume listed");
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QStringLiteral("; "))));
}

void TestSystemPagesLive::computerFacts()
{
    const double uptimeSeconds = readProcFile("/proc/uptime").split(' ').value(0).toDouble();
    QVERIFY(uptimeSeconds > 0);

    SysInfoPage page;
    auto *info = page.findChild<QTextEdit *>(QStringLiteral("infoText"));
    QVERIFY(info);
    const QStringList shown = info->toPlainText().split(QLatin1Char('\n'));
    QVERIFY2(shown.size() == 7, qPrintable(shown.join(QLatin1Char('\n'))));
    QCOMPARE(shown.at(0), QStringLiteral("Хост: ") + QSysInfo::machineHostName());
    QCOMPARE(shown.at(2), QStringLiteral("Ядро: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()));
    QCOMPARE(shown.at(3), QStringLiteral("Архитектура: ") + QSysInfo::currentCpuArchitecture());
    QVERIFY(shown.at(4).startsWith(QStringLiteral("CPU: ")) && shown.at(4).size() > 5);
    QCOMPARE(shown.at(5), QStringLiteral("Ядер CPU: %1").arg(sysconf(_SC_NPROCESSORS_ONLN)));

    // Minutes since boot by /proc/uptime; the page may be a minute behind or ahead.
    const QStringList parts = shown.at(6).mid(QStringLiteral("Время работы: ").size()).split(QLatin1Char(' '));
    QCOMPARE(parts.size(), 6);
    const qint64 shownMinutes = parts.at(0).toLongLong() * 1440 + parts.at(2).toLongLong() * 60
                              + parts.at(4).toLongLong();
    QVERIFY2(qAbs(shownMinutes - qint64(uptimeSeconds / 60)) <= 1, qPrintable(shown.at(6)));
}

QTEST_MAIN(TestSystemPagesLive)
#include "tst_systempageslive.moc"
