// How the computer facts page writes the network adapters: speeds, MACs,
// the rows of one adapter, the order, the section and the copied text.
#include "AdapterReport.h"

#include <QRegularExpression>

#include <QTest>

Q_DECLARE_METATYPE(platform::NetworkAdapter)
Q_DECLARE_METATYPE(AdapterReport::Reading)

namespace {

platform::NetworkAdapter ethernet()
{
    platform::NetworkAdapter a;
    a.name = "Ethernet";
    a.up = true;
    a.ipv4 = {{"192.168.1.5", 24}};
    a.ipv6 = {{"2001:db8::5", 64}, {"fe80::1c2b:3a4d:5e6f:7081", 64}};
    a.gateways = {"192.168.1.1", "fe80::1"};
    a.dnsServers = {"192.168.1.1", "8.8.8.8"};
    a.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    a.speedBitsPerSecond = 1'000'000'000;
    a.countersKnown = true;
    a.receivedBytes = 3ull * 1024 * 1024 * 1024 / 2; // 1.5 GiB
    a.sentBytes = 200ull * 1024 * 1024;
    return a;
}

platform::NetworkAdapter bare(const std::string &name, bool up)
{
    platform::NetworkAdapter a;
    a.name = name;
    a.up = up;
    return a;
}

// A paragraph with its colours taken out, and the colours in order.
AdapterReport::Paragraph uncoloured(AdapterReport::Paragraph paragraph, QStringList *colours = nullptr)
{
    static const QRegularExpression colour(QStringLiteral(" style=\"color:(#[0-9a-f]{6})\""));
    for (const QRegularExpressionMatch &m : colour.globalMatch(paragraph.html))
        if (colours)
            colours->append(m.captured(1));
    paragraph.html.remove(colour);
    return paragraph;
}

QList<AdapterReport::Paragraph> uncoloured(const QList<AdapterReport::Paragraph> &paragraphs, QStringList *colours)
{
    QList<AdapterReport::Paragraph> plain;
    for (const AdapterReport::Paragraph &p : paragraphs)
        plain.append(uncoloured(p, colours));
    return plain;
}

QList<FactRow> facts()
{
    return {{QStringLiteral("Хост"), QStringLiteral("workstation")}, {QStringLiteral("Ядер CPU"), QStringLiteral("8")}};
}

} // namespace

class TestAdapterReport : public QObject
{
    Q_OBJECT

private slots:
    void linkSpeed_data();
    void linkSpeed();
    void macAddress_data();
    void macAddress();
    void rows_data();
    void rows();
    void connectedFirstInSystemOrder();
    void withoutAdaptersANote_data();
    void withoutAdaptersANote();
    void sectionShowsNamesLiterally();
    void plainTextOfThePage();
};

void TestAdapterReport::linkSpeed_data()
{
    QTest::addColumn<quint64>("bitsPerSecond");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown") << quint64(0) << QString();
    QTest::newRow("gigabit") << quint64(1'000'000'000) << QStringLiteral("1 Гбит/с");
    QTest::newRow("ten gigabit") << quint64(10'000'000'000) << QStringLiteral("10 Гбит/с");
    QTest::newRow("2.5 gigabit") << quint64(2'500'000'000) << QStringLiteral("2.5 Гбит/с");
    QTest::newRow("fast ethernet") << quint64(100'000'000) << QStringLiteral("100 Мбит/с");
    QTest::newRow("wi-fi 866.7") << quint64(866'700'000) << QStringLiteral("866.7 Мбит/с");
    QTest::newRow("just under a gigabit") << quint64(999'999'999) << QStringLiteral("1000 Мбит/с");
    QTest::newRow("kilobits") << quint64(56'000) << QStringLiteral("56 кбит/с");
    QTest::newRow("bits") << quint64(300) << QStringLiteral("300 бит/с");
}

void TestAdapterReport::linkSpeed()
{
    QFETCH(quint64, bitsPerSecond);
    QFETCH(QString, expected);
    QCOMPARE(AdapterReport::linkSpeed(bitsPerSecond), expected);
}

void TestAdapterReport::macAddress_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ethernet") << QByteArray::fromHex("001a2b3c4d5e") << QStringLiteral("00:1A:2B:3C:4D:5E");
    QTest::newRow("high bytes") << QByteArray::fromHex("fffefd0a0b0c") << QStringLiteral("FF:FE:FD:0A:0B:0C");
    QTest::newRow("eight bytes of a firewire link") << QByteArray::fromHex("0011223344556677")
                                                   << QStringLiteral("00:11:22:33:44:55:66:77");
    QTest::newRow("none") << QByteArray() << QString();
    QTest::newRow("all zeros of a tunnel") << QByteArray::fromHex("000000000000") << QString();
}

void TestAdapterReport::macAddress()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(AdapterReport::macAddress(std::vector<unsigned char>(bytes.begin(), bytes.end())), expected);
}

void TestAdapterReport::rows_data()
{
    QTest::addColumn<platform::NetworkAdapter>("adapter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("everything known") << ethernet() << QStringList{
        "IPv4: 192.168.1.5/24",
        "IPv6: 2001:db8::5/64, fe80::1c2b:3a4d:5e6f:7081/64",
        "Шлюз: 192.168.1.1, fe80::1",
        "DNS: 192.168.1.1, 8.8.8.8",
        "MAC: 00:1A:2B:3C:4D:5E",
        "Скорость: 1 Гбит/с",
        "Получено: 1.5 ГБ",
        "Отправлено: 200.0 МБ",
    };
    platform::NetworkAdapter noSpeed = ethernet();
    noSpeed.speedBitsPerSecond = 0;
    QTest::newRow("speed unknown") << noSpeed << QStringList{
        "IPv4: 192.168.1.5/24",
        "IPv6: 2001:db8::5/64, fe80::1c2b:3a4d:5e6f:7081/64",
        "Шлюз: 192.168.1.1, fe80::1",
        "DNS: 192.168.1.1, 8.8.8.8",
        "MAC: 00:1A:2B:3C:4D:5E",
        "Получено: 1.5 ГБ",
        "Отправлено: 200.0 МБ",
    };
    platform::NetworkAdapter unplugged = ethernet();
    unplugged.up = false;
    unplugged.ipv4.clear();
    unplugged.ipv6.clear();
    unplugged.gateways.clear();
    unplugged.dnsServers.clear();
    QTest::newRow("disconnected: no speed, whatever the driver says") << unplugged << QStringList{
        "MAC: 00:1A:2B:3C:4D:5E",
        "Получено: 1.5 ГБ",
        "Отправлено: 200.0 МБ",
    };
    platform::NetworkAdapter tunnel = bare("VPN", true);
    tunnel.ipv4 = {{"10.8.0.6", 32}, {"10.9.0.1", 16}};
    tunnel.mac = {0, 0, 0, 0, 0, 0};
    QTest::newRow("tunnel: two addresses, no MAC, no counters") << tunnel << QStringList{
        "IPv4: 10.8.0.6/32, 10.9.0.1/16",
    };
    platform::NetworkAdapter huge = bare("eth0", true);
    huge.countersKnown = true;
    huge.receivedBytes = ~0ull;
    QTest::newRow("counters beyond qint64 and zero") << huge << QStringList{
        "Получено: 8589934592.0 ГБ",
        "Отправлено: 0.0 МБ",
    };
    QTest::newRow("nothing at all") << bare("eth1", false) << QStringList{};
}

void TestAdapterReport::rows()
{
    QFETCH(platform::NetworkAdapter, adapter);
    QFETCH(QStringList, expected);
    QStringList shown;
    for (const FactRow &row : AdapterReport::rows(adapter))
        shown.append(row.name + QStringLiteral(": ") + row.value);
    QCOMPARE(shown, expected);
}

void TestAdapterReport::connectedFirstInSystemOrder()
{
    const std::vector<platform::NetworkAdapter> ordered = AdapterReport::inShownOrder(
        {bare("a", false), bare("b", true), bare("c", false), bare("d", true)});
    QStringList names;
    for (const platform::NetworkAdapter &a : ordered)
        names.append(QString::fromStdString(a.name));
    QCOMPARE(names, (QStringList{"b", "d", "a", "c"}));
}

void TestAdapterReport::withoutAdaptersANote_data()
{
    QTest::addColumn<AdapterReport::Reading>("reading");
    QTest::addColumn<QString>("note");
    QTest::newRow("reading") << AdapterReport::Reading::InProgress << QStringLiteral("Чтение…");
    QTest::newRow("failed") << AdapterReport::Reading::Failed
                            << QStringLiteral("Не удалось получить список сетевых адаптеров");
    QTest::newRow("none but the loopback") << AdapterReport::Reading::Done << QStringLiteral("Сетевых адаптеров нет");
}

void TestAdapterReport::withoutAdaptersANote()
{
    QFETCH(AdapterReport::Reading, reading);
    QFETCH(QString, note);
    using Kind = AdapterReport::Paragraph::Kind;
    // Adapters a failed or unfinished reading holds are never shown.
    const std::vector<platform::NetworkAdapter> adapters
        = reading == AdapterReport::Reading::Done ? std::vector<platform::NetworkAdapter>{}
                                                  : std::vector<platform::NetworkAdapter>{ethernet()};
    QStringList colours;
    QCOMPARE(uncoloured(AdapterReport::sectionParagraphs(reading, adapters), &colours),
             (QList<AdapterReport::Paragraph>{
                 {Kind::Title, QStringLiteral("<b>Сетевые адаптеры</b>")},
                 {Kind::Note, QStringLiteral("<span>%1</span>").arg(note)},
             }));
    // A failure is not drawn like a wait.
    QStringList waiting;
    uncoloured(AdapterReport::sectionParagraphs(AdapterReport::Reading::InProgress, {}), &waiting);
    QCOMPARE(colours.size(), 1);
    QCOMPARE(colours != waiting, reading == AdapterReport::Reading::Failed);

    // The copy says the same. Markup in a fact is copied as it is: the copy is plain text.
    const QList<FactRow> markup{{QStringLiteral("Хост"), QStringLiteral("<b>lab</b> & co")}};
    QCOMPARE(AdapterReport::plainText(markup, reading, adapters),
             QStringLiteral("Хост: <b>lab</b> & co\n\nСетевые адаптеры\n") + note + QLatin1Char('\n'));
}

void TestAdapterReport::sectionShowsNamesLiterally()
{
    using Kind = AdapterReport::Paragraph::Kind;
    platform::NetworkAdapter odd = bare("<b>Сеть</b> & \"дом\"", false);
    odd.dnsServers = {"<i>"};
    QStringList colours;
    const QList<AdapterReport::Paragraph> shown = uncoloured(
        AdapterReport::sectionParagraphs(AdapterReport::Reading::Done, {bare("eth0", true), odd, bare("", false)}),
        &colours);
    QCOMPARE(shown, (QList<AdapterReport::Paragraph>{
                        {Kind::Title, QStringLiteral("<b>Сетевые адаптеры</b>")},
                        {Kind::Adapter, QStringLiteral("<b>eth0</b> — <span>подключён</span>")},
                        {Kind::Adapter, QStringLiteral("<b>&lt;b&gt;Сеть&lt;/b&gt; &amp; &quot;дом&quot;</b> — <span>отключён</span>")},
                        {Kind::Row, QStringLiteral("<b>DNS:</b> &lt;i&gt;")},
                        {Kind::Adapter, QStringLiteral("<b>(без имени)</b> — <span>отключён</span>")},
                    }));
    // Connected in a colour of its own, disconnected alike.
    QCOMPARE(colours.size(), 3);
    QVERIFY(colours.at(0) != colours.at(1));
    QCOMPARE(colours.at(1), colours.at(2));
}

void TestAdapterReport::plainTextOfThePage()
{
    platform::NetworkAdapter wifi = bare("Беспроводная сеть", false);
    wifi.mac = {0xa4, 0x5e, 0x60, 0x01, 0x02, 0x03};
    QCOMPARE(AdapterReport::plainText(facts(), AdapterReport::Reading::Done, {ethernet(), wifi}),
             QStringLiteral("Хост: workstation\n"
                            "Ядер CPU: 8\n"
                            "\n"
                            "Сетевые адаптеры\n"
                            "Ethernet — подключён\n"
                            "    IPv4: 192.168.1.5/24\n"
                            "    IPv6: 2001:db8::5/64, fe80::1c2b:3a4d:5e6f:7081/64\n"
                            "    Шлюз: 192.168.1.1, fe80::1\n"
                            "    DNS: 192.168.1.1, 8.8.8.8\n"
                            "    MAC: 00:1A:2B:3C:4D:5E\n"
                            "    Скорость: 1 Гбит/с\n"
                            "    Получено: 1.5 ГБ\n"
                            "    Отправлено: 200.0 МБ\n"
                            "Беспроводная сеть — отключён\n"
                            "    MAC: A4:5E:60:01:02:03\n"));
}

QTEST_APPLESS_MAIN(TestAdapterReport)
#include "tst_adapterreport.moc"
