#include "PortList.h"

#include <QTest>

namespace {

QList<quint16> span(int first, int last)
{
    QList<quint16> ports;
    for (int port = first; port <= last; ++port)
        ports.append(static_cast<quint16>(port));
    return ports;
}

} // namespace

class TestPortList : public QObject
{
    Q_OBJECT

private slots:
    void understood_data();
    void understood();
    void refused_data();
    void refused();
    void serviceNames_data();
    void serviceNames();
};

void TestPortList::understood_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<quint16>>("ports");

    QTest::newRow("one port") << QStringLiteral("443") << QList<quint16>{443};
    QTest::newRow("the usual list") << QStringLiteral("22, 80, 443, 8000-8010")
                                    << QList<quint16>{22, 80, 443} + span(8000, 8010);
    QTest::newRow("order kept as typed") << QStringLiteral("443 22 80") << QList<quint16>{443, 22, 80};
    QTest::newRow("blanks, semicolons and stray commas")
        << QStringLiteral(" ,22;;\t80 ,\n443, ") << QList<quint16>{22, 80, 443};
    QTest::newRow("blanks around the hyphen") << QStringLiteral("10 - 12, 20") << QList<quint16>{10, 11, 12, 20};
    QTest::newRow("en dash and minus sign") << QStringLiteral("10–11, 20−21") << QList<quint16>{10, 11, 20, 21};
    QTest::newRow("a range of one") << QStringLiteral("7-7") << QList<quint16>{7};
    QTest::newRow("repeats and overlaps counted once")
        << QStringLiteral("80, 79-81, 80, 81") << QList<quint16>{80, 79, 81};
    QTest::newRow("leading zeros") << QStringLiteral("0022, 080") << QList<quint16>{22, 80};
    QTest::newRow("lowest and highest") << QStringLiteral("1, 65535") << QList<quint16>{1, 65535};
    QTest::newRow("exactly the limit") << QStringLiteral("1-1024") << span(1, 1024);
    QTest::newRow("the limit reached through overlaps")
        << QStringLiteral("1-1000, 500-1024") << span(1, 1024);
    QTest::newRow("top of the range") << QStringLiteral("64512-65535") << span(64512, 65535);
}

void TestPortList::understood()
{
    QFETCH(QString, text);
    QFETCH(QList<quint16>, ports);
    const PortList::Parsed parsed = PortList::parse(text);
    QCOMPARE(parsed.error, QString());
    QCOMPARE(parsed.ports, ports);
}

void TestPortList::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    const QString example = QStringLiteral("Укажите порты, например: 22, 80, 443, 8000-8010.");
    QTest::newRow("empty") << QString() << example;
    QTest::newRow("separators only") << QStringLiteral(" , ;\t") << example;
    QTest::newRow("a word") << QStringLiteral("22, ssh, 80")
                            << QStringLiteral("Непонятная запись «ssh»: нужен номер порта или диапазон, например 8000-8010.");
    QTest::newRow("a sign") << QStringLiteral("+22")
                            << QStringLiteral("Непонятная запись «+22»: нужен номер порта или диапазон, например 8000-8010.");
    QTest::newRow("open range") << QStringLiteral("8000-")
                                << QStringLiteral("Непонятная запись «8000-»: нужен номер порта или диапазон, например 8000-8010.");
    QTest::newRow("a negative port") << QStringLiteral("-5")
                                     << QStringLiteral("Непонятная запись «-5»: нужен номер порта или диапазон, например 8000-8010.");
    QTest::newRow("two hyphens") << QStringLiteral("1-2-3")
                                 << QStringLiteral("Непонятная запись «1-2-3»: нужен номер порта или диапазон, например 8000-8010.");
    QTest::newRow("digits of another script") << QStringLiteral("٨٠")
                                              << QStringLiteral("Непонятная запись «٨٠»: нужен номер порта или диапазон, например 8000-8010.");
    QTest::newRow("a long item is quoted short")
        << QStringLiteral("x").repeated(200)
        << QStringLiteral("Непонятная запись «%1…»: нужен номер порта или диапазон, например 8000-8010.")
               .arg(QStringLiteral("x").repeated(23));
    QTest::newRow("port 0") << QStringLiteral("0, 22") << QStringLiteral("Порт «0» вне диапазона от 1 до 65535.");
    QTest::newRow("port 65536") << QStringLiteral("22, 65536") << QStringLiteral("Порт «65536» вне диапазона от 1 до 65535.");
    QTest::newRow("a number past int") << QStringLiteral("99999999999")
                                       << QStringLiteral("Порт «99999999999» вне диапазона от 1 до 65535.");
    QTest::newRow("range end out of range") << QStringLiteral("65530-70000")
                                            << QStringLiteral("Порт «70000» вне диапазона от 1 до 65535.");
    QTest::newRow("range start 0") << QStringLiteral("0-10") << QStringLiteral("Порт «0» вне диапазона от 1 до 65535.");
    QTest::newRow("backwards range") << QStringLiteral("8010-8000")
                                     << QStringLiteral("Диапазон «8010-8000» начинается с большего номера.");
    QTest::newRow("one past the limit")
        << QStringLiteral("1-1025")
        << QStringLiteral("Слишком много портов: 1025. За один раз можно проверить не больше 1024.");
    QTest::newRow("past the limit in pieces")
        << QStringLiteral("1-600, 2000-2500")
        << QStringLiteral("Слишком много портов: 1101. За один раз можно проверить не больше 1024.");
    QTest::newRow("every port") << QStringLiteral("1-65535")
                                << QStringLiteral("Слишком много портов: 65535. За один раз можно проверить не больше 1024.");
    QTest::newRow("a bad item after a good one") << QStringLiteral("22, 80-79, 443")
                                                 << QStringLiteral("Диапазон «80-79» начинается с большего номера.");
}

// A list not understood gives no ports at all: a part of it is never checked
// as if it were the whole.
void TestPortList::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const PortList::Parsed parsed = PortList::parse(text);
    QCOMPARE(parsed.error, error);
    QVERIFY(parsed.ports.isEmpty());
}

void TestPortList::serviceNames_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("name");

    QTest::newRow("first of the table") << 20 << QStringLiteral("FTP (данные)");
    QTest::newRow("ssh") << 22 << QStringLiteral("SSH");
    QTest::newRow("http") << 80 << QStringLiteral("HTTP");
    QTest::newRow("https") << 443 << QStringLiteral("HTTPS");
    QTest::newRow("rdp") << 3389 << QStringLiteral("RDP");
    QTest::newRow("alternative http") << 8080 << QStringLiteral("HTTP (альт.)");
    QTest::newRow("last of the table") << 27017 << QStringLiteral("MongoDB");
    QTest::newRow("below the table") << 1 << QString();
    QTest::newRow("between two entries") << 81 << QString();
    QTest::newRow("above the table") << 65535 << QString();
}

void TestPortList::serviceNames()
{
    QFETCH(int, port);
    QFETCH(QString, name);
    QCOMPARE(PortList::serviceName(static_cast<quint16>(port)), name);
}

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_portlist.moc"
