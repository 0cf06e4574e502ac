// The lines the DNS page writes for each record type, from plain values.
#include "DnsRecords.h"

#include <QTest>

using Records = QList<DnsRecordFields>;

class TestDnsRecords : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
};

void TestDnsRecords::lines_data()
{
    QTest::addColumn<QDnsLookup::Type>("type");
    QTest::addColumn<Records>("records");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("A, in the order delivered")
        << QDnsLookup::A << Records{{"192.0.2.7"}, {"192.0.2.1"}}
        << QStringList{"A  192.0.2.7", "A  192.0.2.1"};
    QTest::newRow("AAAA") << QDnsLookup::AAAA << Records{{"2001:db8::1"}} << QStringList{"AAAA  2001:db8::1"};
    QTest::newRow("MX with its preference")
        << QDnsLookup::MX << Records{{"mx2.example.test", 20}, {"mx1.example.test", 10}}
        << QStringList{"MX  mx2.example.test  приоритет 20", "MX  mx1.example.test  приоритет 10"};
    // Each string of a record on a line of its own; bytes that are not UTF-8 as U+FFFD.
    QTest::newRow("TXT strings and bad UTF-8")
        << QDnsLookup::TXT
        << Records{{QString(), 0, 0, 0, {"v=spf1 -all", "вторая строка"}}, {QString(), 0, 0, 0, {"caf\xe9"}}}
        << QStringList{"TXT  v=spf1 -all", "TXT  вторая строка", "TXT  caf\uFFFD"};
    QTest::newRow("TXT record of no strings") << QDnsLookup::TXT << Records{{}} << QStringList();
    QTest::newRow("CNAME") << QDnsLookup::CNAME << Records{{"target.example.test"}}
                           << QStringList{"CNAME  target.example.test"};
    QTest::newRow("NS") << QDnsLookup::NS << Records{{"ns1.example.test"}, {"ns2.example.test"}}
                        << QStringList{"NS  ns1.example.test", "NS  ns2.example.test"};
    QTest::newRow("PTR") << QDnsLookup::PTR << Records{{"host.example.test"}} << QStringList{"PTR  host.example.test"};
    QTest::newRow("SRV: target, port, priority, weight")
        << QDnsLookup::SRV << Records{{"sip.example.test", 10, 60, 5060}}
        << QStringList{"SRV  sip.example.test:5060  приоритет 10, вес 60"};
    // A '%' in a value stays as it is: one substitution pass.
    QTest::newRow("percent signs kept") << QDnsLookup::TXT << Records{{QString(), 0, 0, 0, {"100%1 %2"}}}
                                        << QStringList{"TXT  100%1 %2"};
    // A line break from the network would print a record nobody sent.
    QTest::newRow("TXT with a line break")
        << QDnsLookup::TXT << Records{{QString(), 0, 0, 0, {"v=spf1 -all\nA  6.6.6.6"}}}
        << QStringList{"TXT  v=spf1 -all\\010A  6.6.6.6"};
    QTest::newRow("TXT with CR, tab, NUL and DEL")
        << QDnsLookup::TXT << Records{{QString(), 0, 0, 0, {QByteArray("a\r\tb\0c\x7f", 7)}}}
        << QStringList{"TXT  a\\013\\009b\\000c\\127"};
    // Characters past ASCII as their UTF-8 bytes, as zone files write them.
    QTest::newRow("TXT with a C1 control and the Unicode separators")
        << QDnsLookup::TXT << Records{{QString(), 0, 0, 0, {"x\xc2\x85y\xe2\x80\xa8z\xe2\x80\xa9"}}}
        << QStringList{"TXT  x\\194\\133y\\226\\128\\168z\\226\\128\\169"};
    QTest::newRow("TXT with a right-to-left override")
        << QDnsLookup::TXT << Records{{QString(), 0, 0, 0, {"safe\xe2\x80\xaetxt.exe"}}}
        << QStringList{"TXT  safe\\226\\128\\174txt.exe"};
    QTest::newRow("TXT keeps Cyrillic, quotes and backslashes")
        << QDnsLookup::TXT << Records{{QString(), 0, 0, 0, {"ключ=\"a\\b\""}}}
        << QStringList{"TXT  ключ=\"a\\b\""};
    QTest::newRow("MX exchange with a line break")
        << QDnsLookup::MX << Records{{"mx.test\nA  6.6.6.6", 10}}
        << QStringList{"MX  mx.test\\010A  6.6.6.6  приоритет 10"};
    QTest::newRow("CNAME, NS and PTR names alike")
        << QDnsLookup::PTR << Records{{"host\r.test"}} << QStringList{"PTR  host\\013.test"};
    QTest::newRow("SRV target with a line break")
        << QDnsLookup::SRV << Records{{"sip\n.test", 10, 60, 5060}}
        << QStringList{"SRV  sip\\010.test:5060  приоритет 10, вес 60"};
    QTest::newRow("no records of a listed type") << QDnsLookup::MX << Records{} << QStringList();
    QTest::newRow("a type without a list") << QDnsLookup::ANY << Records{{"x"}} << QStringList{"Записей нет."};
}

void TestDnsRecords::lines()
{
    QFETCH(QDnsLookup::Type, type);
    QFETCH(Records, records);
    QFETCH(QStringList, expected);
    QCOMPARE(dnsRecordLines(type, records), expected);
}

QTEST_GUILESS_MAIN(TestDnsRecords)
#include "tst_dnsrecords.moc"
