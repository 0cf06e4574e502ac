// The network adapters, read from the system and shown on the computer facts
// page, in the namespaces of run-with-test-adapters.sh: zv0 up with its
// addresses and default routes, its peer answering from another namespace,
// and zv2/zv3 down without addresses.
#include "AdapterReading.h"
#include "NetworkAdapters.h"
#include "SysInfoPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace {

// Runs a real program and gives its standard output; fails the test on a non-zero exit.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:" << process.readAllStandardError();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool ip(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ip"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The link-layer address `ip link` gives for an interface, in capitals.
QString macFromIp(const QString &interfaceName)
{
    const QString shown = run(QStringLiteral("ip"), {QStringLiteral("-o"), QStringLiteral("link"), QStringLiteral("show"), interfaceName});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("link/ether ([0-9a-f:]{17})")).match(shown);
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

std::optional<platform::NetworkAdapter> adapterNamed(const std::string &name)
{
    const auto adapters = platform::readNetworkAdapters();
    if (!adapters)
        return std::nullopt;
    const auto found = std::find_if(adapters->begin(), adapters->end(),
                                    [&](const platform::NetworkAdapter &a) { return a.name == name; });
    if (found == adapters->end())
        return std::nullopt;
    return *found;
}

QString macText(const std::vector<unsigned char> &bytes)
{
    QStringList parts;
    for (unsigned char b : bytes)
        parts.append(QStringLiteral("%1").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper());
    return parts.join(QLatin1Char(':'));
}

QStringList shownLines(const SysInfoPage &page)
{
    return page.findChild<QTextEdit *>(QStringLiteral("infoText"))->toPlainText().split(QLatin1Char('\n'));
}

QPushButton *button(const SysInfoPage &page, const char *name)
{
    return page.findChild<QPushButton *>(QLatin1String(name));
}

// Clicks "Обновить" and waits for the reading it starts to be shown.
bool refreshed(const SysInfoPage &page)
{
    QSignalSpy read(page.findChild<AdapterReading *>(), &AdapterReading::finished);
    button(page, "refreshAdaptersButton")->click();
    return read.wait(10000);
}

// The lines the page shows for one adapter: its heading and the rows under it.
QStringList adapterBlock(const QStringList &lines, const QString &heading)
{
    const qsizetype start = lines.indexOf(heading);
    if (start < 0)
        return {};
    QStringList block{heading};
    for (qsizetype i = start + 1; i < lines.size() && !lines.at(i).contains(QStringLiteral(" — ")); ++i)
        block.append(lines.at(i));
    return block;
}

// "0.3 МБ" of a row as megabytes; -1 when the row is missing.
double megabytesIn(const QStringList &block, const QString &label)
{
    for (const QString &line : block) {
        if (line.startsWith(label + QStringLiteral(": ")) && line.endsWith(QStringLiteral(" МБ")))
            return line.mid(label.size() + 2).chopped(3).toDouble();
    }
    return -1;
}

} // namespace

class TestNetworkAdapters : public QObject
{
    Q_OBJECT

private slots:
    void readsTheTestLink();
    void readsALinkWithoutAddresses();
    void countersGrowWithTraffic();
    void linkStateFollowsUpAndDown();
    void pageShowsTheAdapters();
    void refreshShowsNewCounters();
    void copyAllHoldsFactsAndAdapters();
};

void TestNetworkAdapters::readsTheTestLink()
{
    const auto adapters = platform::readNetworkAdapters();
    QVERIFY(adapters);
    QVERIFY(std::none_of(adapters->begin(), adapters->end(), [](const platform::NetworkAdapter &a) { return a.name == "lo"; }));

    const auto zv0 = adapterNamed("zv0");
    QVERIFY(zv0);
    QVERIFY(zv0->up);
    QCOMPARE(zv0->ipv4, (std::vector<platform::AdapterAddress>{{"10.77.0.1", 24}}));
    QCOMPARE(zv0->ipv6.size(), size_t(2));
    QVERIFY(std::find(zv0->ipv6.begin(), zv0->ipv6.end(), platform::AdapterAddress{"2001:db8:77::1", 64}) != zv0->ipv6.end());
    QVERIFY(std::any_of(zv0->ipv6.begin(), zv0->ipv6.end(), [](const platform::AdapterAddress &a) {
        return a.address.rfind("fe80::", 0) == 0 && a.prefixLength == 64;
    }));
    QCOMPARE(zv0->gateways, (std::vector<std::string>{"10.77.0.2", "2001:db8:77::2"}));
    QCOMPARE(zv0->dnsServers, (std::vector<std::string>{"10.77.0.53"}));
    const QString mac = macFromIp(QStringLiteral("zv0"));
    QVERIFY(!mac.isEmpty());
    QCOMPARE(macText(zv0->mac), mac);
    // veth links report ten gigabits.
    QCOMPARE(zv0->speedBitsPerSecond, quint64(10'000'000'000));
    QVERIFY(zv0->countersKnown);
}

void TestNetworkAdapters::readsALinkWithoutAddresses()
{
    const auto zv2 = adapterNamed("zv2");
    QVERIFY(zv2);
    QVERIFY(!zv2->up);
    QVERIFY(zv2->ipv4.empty());
    QVERIFY(zv2->ipv6.empty());
    QVERIFY(zv2->gateways.empty());
    // The resolver's servers belong to the adapters queries leave by.
    QVERIFY(zv2->dnsServers.empty());
    QCOMPARE(macText(zv2->mac), macFromIp(QStringLiteral("zv2")));
    QCOMPARE(zv2->speedBitsPerSecond, quint64(0));
}

void TestNetworkAdapters::countersGrowWithTraffic()
{
    const auto before = adapterNamed("zv0");
    QVERIFY(before);
    // Three echo requests of 84 bytes in frames of 98, and their replies.
    QVERIFY(!run(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("3"), QStringLiteral("-i"),
                                          QStringLiteral("0.2"), QStringLiteral("-W"), QStringLiteral("2"),
                                          QStringLiteral("10.77.0.2")})
                 .isEmpty());
    const auto after = adapterNamed("zv0");
    QVERIFY(after);
    QVERIFY2(after->sentBytes >= before->sentBytes + 3 * 98,
             qPrintable(QStringLiteral("sent %1 then %2").arg(before->sentBytes).arg(after->sentBytes)));
    QVERIFY2(after->receivedBytes >= before->receivedBytes + 3 * 98,
             qPrintable(QStringLiteral("received %1 then %2").arg(before->receivedBytes).arg(after->receivedBytes)));
}

void TestNetworkAdapters::linkStateFollowsUpAndDown()
{
    SysInfoPage page;
    page.show();
    QTRY_VERIFY(shownLines(page).contains(QStringLiteral("zv2 — отключён")));

    QVERIFY(ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("zv3"), QStringLiteral("up")}));
    QVERIFY(ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("zv2"), QStringLiteral("up")}));
    QTRY_VERIFY(adapterNamed("zv2") && adapterNamed("zv2")->up);
    QVERIFY(refreshed(page));
    QVERIFY(shownLines(page).contains(QStringLiteral("zv2 — подключён")));

    QVERIFY(ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("zv2"), QStringLiteral("down")}));
    const auto down = adapterNamed("zv2");
    QVERIFY(down);
    QVERIFY(!down->up);
    QVERIFY(refreshed(page));
    QVERIFY(shownLines(page).contains(QStringLiteral("zv2 — отключён")));
    QVERIFY(!shownLines(page).contains(QStringLiteral("zv2 — подключён")));
}

void TestNetworkAdapters::pageShowsTheAdapters()
{
    SysInfoPage page;
    page.resize(820, 580);
    page.show();
    // Shown at once, before the reading thread has handed anything over.
    QCOMPARE(shownLines(page).mid(shownLines(page).size() - 2),
             (QStringList{QStringLiteral("Сетевые адаптеры"), QStringLiteral("Чтение…")}));
    QTRY_VERIFY(!shownLines(page).contains(QStringLiteral("Чтение…")));

    const QStringList lines = shownLines(page);
    // The facts keep their place above the adapters.
    QCOMPARE(lines.first(), QStringLiteral("Хост: ") + QSysInfo::machineHostName());
    QVERIFY(lines.indexOf(QStringLiteral("Сетевые адаптеры")) > lines.indexOf(QRegularExpression(QStringLiteral("^Время работы: "))));
    QVERIFY(!lines.contains(QRegularExpression(QStringLiteral("^lo — "))));
    const QStringList zv0 = adapterBlock(lines, QStringLiteral("zv0 — подключён"));
    QCOMPARE(zv0.mid(0, 6), (QStringList{
                                 QStringLiteral("zv0 — подключён"),
                                 QStringLiteral("IPv4: 10.77.0.1/24"),
                                 zv0.value(2), // checked below: the link-local address changes each run
                                 QStringLiteral("Шлюз: 10.77.0.2, 2001:db8:77::2"),
                                 QStringLiteral("DNS: 10.77.0.53"),
                                 QStringLiteral("MAC: ") + macFromIp(QStringLiteral("zv0")),
                             }));
    QVERIFY2(QRegularExpression(QStringLiteral("^IPv6: 2001:db8:77::1/64, fe80::[0-9a-f:]+/64$")).match(zv0.value(2)).hasMatch(),
             qPrintable(zv0.value(2)));
    QCOMPARE(zv0.value(6), QStringLiteral("Скорость: 10 Гбит/с"));
    QVERIFY(megabytesIn(zv0, QStringLiteral("Получено")) >= 0);
    QVERIFY(megabytesIn(zv0, QStringLiteral("Отправлено")) >= 0);
    // An adapter without addresses shows with its state, its MAC and its counters.
    const QStringList zv2 = adapterBlock(lines, QStringLiteral("zv2 — отключён"));
    QCOMPARE(zv2.mid(0, 2), (QStringList{QStringLiteral("zv2 — отключён"), QStringLiteral("MAC: ") + macFromIp(QStringLiteral("zv2"))}));
    QVERIFY(!zv2.join(QLatin1Char('\n')).contains(QStringLiteral("IPv")));
    // Connected adapters come first.
    QVERIFY(lines.indexOf(QStringLiteral("zv0 — подключён")) < lines.indexOf(QStringLiteral("zv2 — отключён")));
}

void TestNetworkAdapters::refreshShowsNewCounters()
{
    SysInfoPage page;
    page.resize(600, 400);
    page.show();
    QTRY_VERIFY(!shownLines(page).contains(QStringLiteral("Чтение…")));
    const double sentBefore = megabytesIn(adapterBlock(shownLines(page), QStringLiteral("zv0 — подключён")),
                                          QStringLiteral("Отправлено"));
    QVERIFY(sentBefore >= 0);

    // Half a megabyte of pings to the peer, which answers each.
    QVERIFY(!run(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("40"), QStringLiteral("-i"),
                                          QStringLiteral("0.01"), QStringLiteral("-s"), QStringLiteral("13000"),
                                          QStringLiteral("-q"), QStringLiteral("10.77.0.2")})
                 .isEmpty());
    // Scrolled part way down, the view stays where it is.
    QScrollBar *scroll = page.findChild<QTextEdit *>(QStringLiteral("infoText"))->verticalScrollBar();
    QVERIFY(scroll->maximum() > 20);
    scroll->setValue(scroll->maximum() / 2);
    const int scrolled = scroll->value();
    QVERIFY(refreshed(page));
    QCOMPARE(scroll->value(), scrolled);
    // The section was replaced, not added to.
    QCOMPARE(shownLines(page).count(QStringLiteral("Сетевые адаптеры")), 1);
    QCOMPARE(shownLines(page).count(QStringLiteral("zv0 — подключён")), 1);
    const QStringList zv0 = adapterBlock(shownLines(page), QStringLiteral("zv0 — подключён"));
    QVERIFY2(megabytesIn(zv0, QStringLiteral("Отправлено")) >= sentBefore + 0.4, qPrintable(zv0.join(QLatin1Char('|'))));
    QVERIFY2(megabytesIn(zv0, QStringLiteral("Получено")) >= 0.4, qPrintable(zv0.join(QLatin1Char('|'))));
}

void TestNetworkAdapters::copyAllHoldsFactsAndAdapters()
{
    SysInfoPage page;
    page.show();
    QTRY_VERIFY(!shownLines(page).contains(QStringLiteral("Чтение…")));
    auto *note = page.findChild<QLabel *>(QStringLiteral("copiedLabel"));
    QVERIFY(note);
    QVERIFY(!note->isVisible());
    QGuiApplication::clipboard()->clear();

    QTest::mouseClick(button(page, "copyAllButton"), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("Хост: ") + QSysInfo::machineHostName() + QLatin1Char('\n')));
    QVERIFY(copied.contains(QRegularExpression(QStringLiteral("\nВремя работы: [^\n]+\n\nСетевые адаптеры\n"))));
    QVERIFY2(copied.contains(QStringLiteral("zv0 — подключён\n    IPv4: 10.77.0.1/24\n")), qPrintable(copied));
    QVERIFY(copied.contains(QStringLiteral("\n    Шлюз: 10.77.0.2, 2001:db8:77::2\n")));
    QVERIFY(copied.contains(QStringLiteral("\nzv2 — отключён\n    MAC: ")));
    QVERIFY(!copied.contains(QLatin1Char('<')));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Скопировано"));
}

QTEST_MAIN(TestNetworkAdapters)
#include "tst_networkadapters.moc"
