#include "HostInput.h"
#include "PortReport.h"
#include "ProgramCommand.h"
#include "TestFiles.h"

#include <QTest>

Q_DECLARE_METATYPE(HostCheck)

using namespace testsupport;

namespace {

QString closedHtml(const QString &reason)
{
    return QStringLiteral(
               "<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Порт закрыт или недоступен</span>"
               "<br/>")
        + reason;
}

} // namespace

// The network pages' decisions without a window: which hosts may be used, and
// the texts of the port check.
class TestNetworkLogic : public QObject
{
    Q_OBJECT

private slots:
    void checkHost_data();
    void checkHost();
    void busyHtml_data();
    void busyHtml();
    void socketErrorHtml_data();
    void socketErrorHtml();
    void fixedTexts();
};

void TestNetworkLogic::checkHost_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<HostCheck>("forProgram");
    QTest::addColumn<HostCheck>("forSocket");

    QTest::newRow("name") << "example.host" << HostCheck::Ok << HostCheck::Ok;
    QTest::newRow("address with blanks around") << " \t127.0.0.1 " << HostCheck::Ok << HostCheck::Ok;
    QTest::newRow("IPv6 address") << "::1" << HostCheck::Ok << HostCheck::Ok;
    QTest::newRow("non-ASCII name") << QStringLiteral("пример.рф") << HostCheck::Ok << HostCheck::Ok;
    QTest::newRow("empty") << "" << HostCheck::Empty << HostCheck::Empty;
    QTest::newRow("blanks only") << "  \t\n " << HostCheck::Empty << HostCheck::Empty;
    QTest::newRow("option-like") << "-c1" << HostCheck::Invalid << HostCheck::Ok;
    QTest::newRow("option-like after blanks") << "  --help" << HostCheck::Invalid << HostCheck::Ok;
    QTest::newRow("dash inside") << "my-host" << HostCheck::Ok << HostCheck::Ok;
    QTest::newRow("NUL inside") << QStringLiteral("a") + nul() + QStringLiteral("b")
                                << HostCheck::Invalid << HostCheck::Invalid;
    QTest::newRow("NUL alone") << nul() << HostCheck::Invalid << HostCheck::Invalid;
}

void TestNetworkLogic::checkHost()
{
    QFETCH(QString, typed);
    QFETCH(HostCheck, forProgram);
    QFETCH(HostCheck, forSocket);
    QCOMPARE(::checkHost(typed, HostUse::ProgramArgument), forProgram);
    QCOMPARE(::checkHost(typed, HostUse::SocketName), forSocket);
}

void TestNetworkLogic::busyHtml_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("expected");

    QTest::newRow("host name and port") << "example.host" << 443
        << QStringLiteral("⏳ Проверка example.host:443 ...");
    QTest::newRow("markup in the host shows literally") << "<b>a&b" << 80
        << QStringLiteral("⏳ Проверка &lt;b&gt;a&amp;b:80 ...");
    QTest::newRow("placeholder in the host stays as typed") << "h%2" << 1
        << QStringLiteral("⏳ Проверка h%2:1 ...");
}

void TestNetworkLogic::busyHtml()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, expected);
    QCOMPARE(PortReport::busyHtml(host, port), expected);
}

void TestNetworkLogic::socketErrorHtml_data()
{
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("expected");

    const QString refused = closedHtml(QStringLiteral("Соединение отклонено."));
    const QString timedOut = closedHtml(QStringLiteral("Время ожидания истекло."));
    QTest::newRow("refused") << "Connection refused" << refused;
    QTest::newRow("refused in capitals") << "CONNECTION REFUSED" << refused;
    QTest::newRow("timeout in mixed case") << "Network operation TimeOut" << timedOut;
    QTest::newRow("timed out") << "Socket operation timed out" << timedOut;
    QTest::newRow("refused wins over timed out") << "timed out, then refused" << refused;
    QTest::newRow("other text as given") << "Host not found" << closedHtml("Host not found");
    QTest::newRow("markup in other text shows literally") << "<i>bad</i> & worse"
        << closedHtml("&lt;i&gt;bad&lt;/i&gt; &amp; worse");
    QTest::newRow("placeholder in other text stays") << "%1 unreachable"
        << closedHtml("%1 unreachable");
}

void TestNetworkLogic::socketErrorHtml()
{
    QFETCH(QString, errorText);
    QFETCH(QString, expected);
    QCOMPARE(PortReport::socketErrorHtml(errorText), expected);
}

void TestNetworkLogic::fixedTexts()
{
    QCOMPARE(PortReport::emptyHostHtml(), QStringLiteral("<span style='color:#c62828;'>Укажите хост.</span>"));
    QCOMPARE(PortReport::invalidHostHtml(), closedHtml(QStringLiteral("Некорректный адрес.")));
    QCOMPARE(PortReport::noAnswerHtml(), closedHtml(QStringLiteral("Время ожидания ответа истекло.")));
    QCOMPARE(PortReport::openHtml(),
             QStringLiteral("<span style='font-size:17pt; font-weight:600; color:#2e7d32;'>🟢 Порт открыт</span>"
                            "<br/>Соединение установлено."));
}

QTEST_GUILESS_MAIN(TestNetworkLogic)
#include "tst_networklogic.moc"
