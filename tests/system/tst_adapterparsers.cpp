// The Linux files behind the network adapters: default gateways of both
// route files, byte counters, link speed and mask lengths.
#include "PlatformLinuxParsers.h"

#include <QTest>

Q_DECLARE_METATYPE(std::vector<platform::InterfaceGateway>)
Q_DECLARE_METATYPE(std::vector<platform::InterfaceCounters>)

namespace {

// Captured in a namespace with zv0 (default route via 10.77.0.2) and on a
// machine whose eth0 leads to 192.0.2.1.
const char kRouteHeading[] = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

QByteArray routeFile(std::initializer_list<const char *> lines)
{
    QByteArray text = kRouteHeading;
    for (const char *line : lines)
        text += QByteArray(line) + '\n';
    return text;
}

const char kIpv6Default[]
    = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 20010db8007700000000000000000002 "
      "00000400 00000001 00000000 00000003      zv0";

} // namespace

class TestAdapterParsers : public QObject
{
    Q_OBJECT

private slots:
    void ipv4DefaultGateways_data();
    void ipv4DefaultGateways();
    void ipv6DefaultGateways_data();
    void ipv6DefaultGateways();
    void netDev_data();
    void netDev();
    void linkSpeed_data();
    void linkSpeed();
    void maskPrefixLength_data();
    void maskPrefixLength();
};

void TestAdapterParsers::ipv4DefaultGateways_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<platform::InterfaceGateway>>("expected");
    using G = std::vector<platform::InterfaceGateway>;
    QTest::newRow("namespace: default via 10.77.0.2, last byte first")
        << routeFile({"zv0\t00000000\t02004D0A\t0003\t0\t0\t0\t00000000\t0\t0\t0",
                      "zv0\t00004D0A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0"})
        << G{{"zv0", "10.77.0.2"}};
    QTest::newRow("eth0 via 192.0.2.1")
        << routeFile({"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0"}) << G{{"eth0", "192.0.2.1"}};
    QTest::newRow("two interfaces with a default each, and one repeated")
        << routeFile({"eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0",
                      "wlan0\t00000000\t01000A0A\t0003\t0\t0\t600\t00000000\t0\t0\t0",
                      "eth0\t00000000\t0101A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0"})
        << G{{"eth0", "192.168.1.1"}, {"wlan0", "10.10.0.1"}};
    QTest::newRow("a default straight onto the link has no gateway")
        << routeFile({"ppp0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0"}) << G{};
    QTest::newRow("a route that is down or rejects")
        << routeFile({"eth0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0",
                      "eth1\t00000000\t0101A8C0\t0203\t0\t0\t0\t00000000\t0\t0\t0"})
        << G{};
    QTest::newRow("a gateway to a network is no default")
        << routeFile({"eth0\t0000000A\t0101A8C0\t0003\t0\t0\t0\t000000FF\t0\t0\t0"}) << G{};
    QTest::newRow("broken lines are left out")
        << routeFile({"eth0\t00000000\tzz0200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0", "eth0\t00000000",
                      "wlan0\t00000000\t01000A0A\t0003\t0\t0\t600\t00000000\t0\t0\t0"})
        << G{{"wlan0", "10.10.0.1"}};
    QTest::newRow("empty") << QByteArray() << G{};
}

void TestAdapterParsers::ipv4DefaultGateways()
{
    QFETCH(QByteArray, text);
    QFETCH(std::vector<platform::InterfaceGateway>, expected);
    QVERIFY(platform::parseIpv4DefaultGateways(text.toStdString()) == expected);
}

void TestAdapterParsers::ipv6DefaultGateways_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<platform::InterfaceGateway>>("expected");
    using G = std::vector<platform::InterfaceGateway>;
    QTest::newRow("namespace: default via 2001:db8:77::2")
        << QByteArray("20010db8007700000000000000000000 40 00000000000000000000000000000000 00 "
                      "00000000000000000000000000000000 00000100 00000001 00000000 00000001      zv0\n")
               + kIpv6Default + "\n"
        << G{{"zv0", "2001:db8:77::2"}};
    QTest::newRow("a router's link-local address")
        << QByteArray("00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                      "fe80000000000000021122fffe334455 00000400 00000001 00000000 00450003   wlp2s0\n")
        << G{{"wlp2s0", "fe80::211:22ff:fe33:4455"}};
    QTest::newRow("the loopback's reject route")
        << QByteArray("00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                      "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n")
        << G{};
    QTest::newRow("a gateway to a prefix is no default")
        << QByteArray("20010db8000000000000000000000000 20 00000000000000000000000000000000 00 "
                      "20010db8007700000000000000000002 00000400 00000001 00000000 00000003      zv0\n")
        << G{};
    QTest::newRow("a short next hop is broken")
        << QByteArray("00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                      "20010db800770000000000000002 00000400 00000001 00000000 00000003      zv0\n")
        << G{};
    QTest::newRow("no interface name") << QByteArray(kIpv6Default).chopped(9) << G{};
}

void TestAdapterParsers::ipv6DefaultGateways()
{
    QFETCH(QByteArray, text);
    QFETCH(std::vector<platform::InterfaceGateway>, expected);
    QVERIFY(platform::parseIpv6DefaultGateways(text.toStdString()) == expected);
}

void TestAdapterParsers::netDev_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<platform::InterfaceCounters>>("expected");
    using C = std::vector<platform::InterfaceCounters>;
    const QByteArray heading
        = "Inter-|   Receive                                                |  Transmit\n"
          " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n";
    QTest::newRow("this machine")
        << heading
               + "    lo:   12345      67    0    0    0     0          0         0    12345      67    0    0    0     0       0          0\n"
                 "  eth0: 288036542  201234    0    3    0     0          0        12   390922    4012    0    0    0     0       0          0\n"
        << C{{"lo", 12345, 12345}, {"eth0", 288036542, 390922}};
    QTest::newRow("counters past 32 bits, no blank after the colon")
        << heading + "eth0:18446744073709551615 1 0 0 0 0 0 0 5000000000 1 0 0 0 0 0 0\n"
        << C{{"eth0", 18446744073709551615ull, 5000000000ull}};
    QTest::newRow("a short line is left out")
        << heading + "  eth0: 1 2 3 4 5 6 7 8\n  eth1: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
        << C{{"eth1", 1, 9}};
    QTest::newRow("headings only") << heading << C{};
}

void TestAdapterParsers::netDev()
{
    QFETCH(QByteArray, text);
    QFETCH(std::vector<platform::InterfaceCounters>, expected);
    QVERIFY(platform::parseNetDev(text.toStdString()) == expected);
}

void TestAdapterParsers::linkSpeed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("expected");
    QTest::newRow("gigabit") << QByteArray("1000\n") << quint64(1'000'000'000);
    QTest::newRow("veth") << QByteArray("10000\n") << quint64(10'000'000'000);
    QTest::newRow("unknown: -1") << QByteArray("-1\n") << quint64(0);
    QTest::newRow("unreadable: empty") << QByteArray() << quint64(0);
    QTest::newRow("not a number") << QByteArray("fast\n") << quint64(0);
    QTest::newRow("too large to be bits") << QByteArray("18446744073709551\n") << quint64(0);
}

void TestAdapterParsers::linkSpeed()
{
    QFETCH(QByteArray, text);
    QFETCH(quint64, expected);
    QCOMPARE(platform::parseLinkSpeed(text.toStdString()), expected);
}

void TestAdapterParsers::maskPrefixLength_data()
{
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<int>("expected");
    QTest::newRow("/24") << QByteArray::fromHex("ffffff00") << 24;
    QTest::newRow("/0") << QByteArray::fromHex("00000000") << 0;
    QTest::newRow("/32") << QByteArray::fromHex("ffffffff") << 32;
    QTest::newRow("/20") << QByteArray::fromHex("fffff000") << 20;
    QTest::newRow("ipv6 /64") << QByteArray::fromHex("ffffffffffffffff0000000000000000") << 64;
    QTest::newRow("ipv6 /128") << QByteArray::fromHex("ffffffffffffffffffffffffffffffff") << 128;
    QTest::newRow("holes") << QByteArray::fromHex("ff00ff00") << -1;
}

void TestAdapterParsers::maskPrefixLength()
{
    QFETCH(QByteArray, mask);
    QFETCH(int, expected);
    QCOMPARE(platform::maskPrefixLength(reinterpret_cast<const unsigned char *>(mask.constData()), size_t(mask.size())),
             expected);
}

QTEST_APPLESS_MAIN(TestAdapterParsers)
#include "tst_adapterparsers.moc"
