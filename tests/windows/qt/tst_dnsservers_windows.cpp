// The DNS servers Windows gives the page's own SOA and CAA queries. Under
// Wine, the adapters' servers are the Unix side's resolv.conf ones, which the
// test reads through Wine's Z: drive to compare. No query is sent.
#include "DnsServers.h"

#include <QFile>
#include <QHostAddress>
#include <QSet>
#include <QTest>

class TestDnsServersWindows : public QObject
{
    Q_OBJECT

private slots:
    void serversAreAddresses();
    void serversAreResolvConfsUnderWine();
};

void TestDnsServersWindows::serversAreAddresses()
{
    const std::vector<std::string> servers = platform::systemDnsServers();
    QVERIFY(!servers.empty());
    QSet<QString> seen;
    for (const std::string &server : servers) {
        const QString text = QString::fromStdString(server);
        QHostAddress address;
        QVERIFY2(address.setAddress(text), qPrintable(text));
        // Not the site-local defaults of an adapter without servers.
        QVERIFY2(!text.startsWith(QLatin1String("fec0:0:0:ffff::")), qPrintable(text));
        QVERIFY2(!seen.contains(text), qPrintable(text));
        seen.insert(text);
    }
}

void TestDnsServersWindows::serversAreResolvConfsUnderWine()
{
    QFile conf(QStringLiteral("Z:/etc/resolv.conf"));
    if (!conf.open(QIODevice::ReadOnly))
        QSKIP("not under Wine: no Unix resolv.conf to compare with");
    const std::vector<std::string> named = platform::resolvConfServers(conf.readAll().toStdString());
    const std::vector<std::string> servers = platform::systemDnsServers();
    QVERIFY(!named.empty());
    QVERIFY(!servers.empty());
    QCOMPARE(QString::fromStdString(servers.front()), QString::fromStdString(named.front()));
}

QTEST_GUILESS_MAIN(TestDnsServersWindows)
#include "tst_dnsservers_windows.moc"
