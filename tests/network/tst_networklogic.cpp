#include "DnsNames.h"
#include "HostHistory.h"
#include "HostInput.h"
#include "LookupGate.h"
#include "PingProgress.h"
#include "PingSummary.h"
#include "PortReport.h"
#include "ProgramCommand.h"
#include "ProgramOutputText.h"
#include "QtRussian.h"
#include "TestFiles.h"

#include <QFile>
#include <QTest>

Q_DECLARE_METATYPE(HostCheck)
Q_DECLARE_METATYPE(DottedForm)
Q_DECLARE_METATYPE(PingProgress)

using namespace testsupport;

namespace {

QString closedHtml(const QString &reason)
{
    return QStringLiteral(
               "<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Порт закрыт или недоступен</span>"
               "<br/>")
        + reason;
}

const QString kData = QStringLiteral(ZELVARIX_TEST_DATA);

QString dataFile(const QString &name)
{
    QFile f(kData + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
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
    void dottedForm_data();
    void dottedForm();
    void hostRefusalText_data();
    void hostRefusalText();
    void busyHtml_data();
    void busyHtml();
    void socketErrorHtml_data();
    void socketErrorHtml();
    void socketReasonIsTheSameInRussian_data();
    void socketReasonIsTheSameInRussian();
    void fixedTexts();
    void pingProgress_data();
    void pingProgress();
    void pingProgressOfCapturedOutputs_data();
    void pingProgressOfCapturedOutputs();
    void outputParagraphs_data();
    void outputParagraphs();
    void programOutputTextKeepsTheBytes_data();
    void programOutputTextKeepsTheBytes();
    void hostHistory_data();
    void hostHistory();
    void lookupGate_data();
    void lookupGate();
    void reverseNames_data();
    void reverseNames();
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
    // ping, tracert and the socket would reach 192.168.1.8 and 8.8.8.8.
    QTest::newRow("zero-padded address") << "192.168.001.010" << HostCheck::Invalid << HostCheck::Invalid;
    QTest::newRow("zero-padded address, blanks around") << " 010.010.010.010\t" << HostCheck::Invalid
                                                        << HostCheck::Invalid;
    QTest::newRow("short form") << "127.1" << HostCheck::Invalid << HostCheck::Invalid;
    QTest::newRow("plain address with zero parts") << "10.0.0.0" << HostCheck::Ok << HostCheck::Ok;
    QTest::newRow("name of numbers and letters") << "1.2.3.4a" << HostCheck::Ok << HostCheck::Ok;
}

void TestNetworkLogic::dottedForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<DottedForm>("form");

    QTest::newRow("plain") << "192.168.1.10" << DottedForm::Plain;
    QTest::newRow("plain, every part at its bounds") << "0.255.0.255" << DottedForm::Plain;
    QTest::newRow("plain, blanks around") << "  8.8.8.8 " << DottedForm::Plain;
    QTest::newRow("leading zeros") << "192.168.001.010" << DottedForm::LeadingZeros;
    QTest::newRow("every part zero-padded") << "010.010.010.010" << DottedForm::LeadingZeros;
    QTest::newRow("a double zero") << "10.00.0.1" << DottedForm::LeadingZeros;
    QTest::newRow("zero-padded 255") << "0255.1.1.1" << DottedForm::LeadingZeros;
    QTest::newRow("not octal digits") << "09.1.1.1" << DottedForm::LeadingZeros;
    QTest::newRow("hexadecimal part") << "0x7f.0.0.1" << DottedForm::Unclear;
    QTest::newRow("hexadecimal in capitals") << "0X7F.0.0.1" << DottedForm::Unclear;
    QTest::newRow("bare 0x, read as zero") << "127.0x.0.1" << DottedForm::Unclear;
    QTest::newRow("one hexadecimal number") << "0x7f000001" << DottedForm::Unclear;
    QTest::newRow("one decimal number") << "2130706433" << DottedForm::Unclear;
    QTest::newRow("two parts") << "127.1" << DottedForm::Unclear;
    QTest::newRow("two parts, zero-padded") << "010.1" << DottedForm::Unclear;
    QTest::newRow("two parts, hexadecimal") << "0x7f.1" << DottedForm::Unclear;
    QTest::newRow("three parts") << "10.1.2" << DottedForm::Unclear;
    QTest::newRow("part over 255") << "1.2.3.256" << DottedForm::Malformed;
    QTest::newRow("many leading zeros") << "1.2.3.00000000000000000001" << DottedForm::LeadingZeros;
    QTest::newRow("zero-padded, over 255") << "1.2.3.0000256" << DottedForm::Malformed;
    QTest::newRow("part of many digits") << "1.2.3.99999999999999999999" << DottedForm::Malformed;
    QTest::newRow("five parts") << "1.2.3.4.5" << DottedForm::Malformed;
    QTest::newRow("trailing dot") << "1.2.3.4." << DottedForm::Malformed;
    QTest::newRow("empty part") << "1..2.3" << DottedForm::Malformed;
    // inet_addr stops at a blank, and so does the reading here.
    QTest::newRow("zero-padded, then more words") << "010.0.0.1 x" << DottedForm::LeadingZeros;
    QTest::newRow("plain, then more words") << "10.0.0.1 x" << DottedForm::Plain;
    // A name lookup maps these to ASCII digits and dots first.
    QTest::newRow("full-width digits, zero-padded") << QStringLiteral("０１０.０.０.１") << DottedForm::LeadingZeros;
    QTest::newRow("ideographic full stops") << QStringLiteral("010。0。0。1") << DottedForm::LeadingZeros;
    QTest::newRow("full-width, plain") << QStringLiteral("１２７．０．０．１") << DottedForm::Plain;
    QTest::newRow("Arabic-Indic digits are no number") << QStringLiteral("١٢٧.٠.٠.١") << DottedForm::Name;
    QTest::newRow("IPv6 with a plain IPv4 tail") << "::ffff:192.0.2.1" << DottedForm::Plain;
    QTest::newRow("IPv6 with a zero-padded tail") << "::ffff:192.0.2.01" << DottedForm::LeadingZeros;
    QTest::newRow("IPv6 without a tail") << "2001:db8::10" << DottedForm::Name;
    QTest::newRow("name") << "zelvarix.test" << DottedForm::Name;
    QTest::newRow("name starting with numbers") << "10.0.0.1.nip.test" << DottedForm::Name;
    QTest::newRow("label of hexadecimal letters only") << "deadbeef" << DottedForm::Name;
    QTest::newRow("0x followed by a letter past f") << "0x7g.0.0.1" << DottedForm::Name;
    QTest::newRow("reverse name") << "10.0.0.127.in-addr.arpa" << DottedForm::Name;
    QTest::newRow("dots only") << ".." << DottedForm::Name;
    QTest::newRow("empty") << "" << DottedForm::Name;
}

void TestNetworkLogic::dottedForm()
{
    QFETCH(QString, typed);
    QFETCH(DottedForm, form);
    QCOMPARE(::dottedForm(typed), form);
}

// What a page shows for a refused host.
void TestNetworkLogic::hostRefusalText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    QTest::newRow("leading zeros") << " 192.168.001.010 "
                                   << "Адрес 192.168.001.010 записан неоднозначно: уберите ведущие нули";
    QTest::newRow("short form") << "127.1"
        << "Адрес 127.1 записан неоднозначно: нужны четыре десятичных числа от 0 до 255 через точку";
    QTest::newRow("out of range") << "300.1.1.1"
        << "Адрес 300.1.1.1 записан неверно: нужны четыре десятичных числа от 0 до 255 через точку";
    QTest::newRow("option-like") << "-c1" << "Некорректный адрес.";
}

void TestNetworkLogic::hostRefusalText()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QCOMPARE(::hostRefusalText(typed), text);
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
    QTest::addColumn<QAbstractSocket::SocketError>("error");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("expected");

    const QString refused = closedHtml(QStringLiteral("Соединение отклонено."));
    const QString timedOut = closedHtml(QStringLiteral("Время ожидания истекло."));
    QTest::newRow("refused") << QAbstractSocket::ConnectionRefusedError << "Connection refused" << refused;
    QTest::newRow("refused by the proxy")
        << QAbstractSocket::ProxyConnectionRefusedError << "Connection to proxy refused" << refused;
    QTest::newRow("socket operation timed out")
        << QAbstractSocket::SocketTimeoutError << "Socket operation timed out" << timedOut;
    QTest::newRow("proxy timed out")
        << QAbstractSocket::ProxyConnectionTimeoutError << "Proxy connection timed out" << timedOut;
    QTest::newRow("connect timed out in the system")
        << QAbstractSocket::NetworkError << "Connection timed out" << timedOut;
    QTest::newRow("network unreachable as given")
        << QAbstractSocket::NetworkError << "Network unreachable" << closedHtml("Network unreachable");
    // The text no longer decides: words in it that once did are shown as they are.
    QTest::newRow("refused in the text of another error")
        << QAbstractSocket::UnknownSocketError << "CONNECTION REFUSED" << closedHtml("CONNECTION REFUSED");
    QTest::newRow("timed out in the text of another error")
        << QAbstractSocket::UnknownSocketError << "timed out" << closedHtml("timed out");
    QTest::newRow("other text as given")
        << QAbstractSocket::AddressInUseError << "Address in use" << closedHtml("Address in use");
    // The name did not resolve: no port was tried, and the heading says so,
    // once; a reason that only repeats it gives way to what to check.
    const QString notFoundAdvice =
        QStringLiteral("<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Узел не найден</span>"
                       "<br/>Проверьте, правильно ли написано имя.");
    QTest::newRow("host not found") << QAbstractSocket::HostNotFoundError << "Host not found" << notFoundAdvice;
    QTest::newRow("host not found, in Russian with a full stop")
        << QAbstractSocket::HostNotFoundError << "узел не найден." << notFoundAdvice;
    QTest::newRow("host not found, the resolver's own words")
        << QAbstractSocket::HostNotFoundError << "Name or service not known"
        << QStringLiteral("<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Узел не найден</span>"
                          "<br/>Name or service not known");
    QTest::newRow("host not found, timed out in its text")
        << QAbstractSocket::HostNotFoundError << "timed out"
        << QStringLiteral("<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Узел не найден</span>"
                          "<br/>timed out");
    QTest::newRow("markup in other text shows literally")
        << QAbstractSocket::UnknownSocketError << "<i>bad</i> & worse"
        << closedHtml("&lt;i&gt;bad&lt;/i&gt; &amp; worse");
    QTest::newRow("placeholder in other text stays")
        << QAbstractSocket::NetworkError << "%1 unreachable" << closedHtml("%1 unreachable");
}

void TestNetworkLogic::socketErrorHtml()
{
    QFETCH(QAbstractSocket::SocketError, error);
    QFETCH(QString, errorText);
    QFETCH(QString, expected);
    QCOMPARE(PortReport::socketErrorHtml(error, errorText), expected);
}

void TestNetworkLogic::socketReasonIsTheSameInRussian_data()
{
    QTest::addColumn<QAbstractSocket::SocketError>("error");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");

    QTest::newRow("refused") << QAbstractSocket::ConnectionRefusedError << "QNativeSocketEngine"
                             << "Connection refused";
    QTest::newRow("connect timed out") << QAbstractSocket::NetworkError << "QNativeSocketEngine"
                                       << "Connection timed out";
    QTest::newRow("network unreachable") << QAbstractSocket::NetworkError << "QNativeSocketEngine"
                                         << "Network unreachable";
    QTest::newRow("host not found") << QAbstractSocket::HostNotFoundError << "QHostInfoAgent"
                                    << "Host not found";
}

// With Qt's Russian translation installed, Qt words its errors in Russian;
// the reason shown is the one the English text gave.
void TestNetworkLogic::socketReasonIsTheSameInRussian()
{
    QFETCH(QAbstractSocket::SocketError, error);
    QFETCH(QString, context);
    QFETCH(QString, english);

    const QString inEnglish = PortReport::socketErrorHtml(error, english);
    QString translated;
    QString inRussian;
    {
        const QtRussian russian;
        QVERIFY(russian.isInstalled());
        translated = QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData());
        inRussian = PortReport::socketErrorHtml(error, translated);
    }
    QVERIFY2(translated != english, qPrintable(translated));
    QVERIFY2(hasCyrillic(translated), qPrintable(translated));
    if (inEnglish.contains(english))
        QCOMPARE(inRussian, QString(inEnglish).replace(english, translated));
    else
        QCOMPARE(inRussian, inEnglish);
}

void TestNetworkLogic::fixedTexts()
{
    QCOMPARE(PortReport::emptyHostHtml(), QStringLiteral("<span style='color:#c62828;'>Укажите хост.</span>"));
    QCOMPARE(PortReport::invalidHostHtml(QStringLiteral("-x")), closedHtml(QStringLiteral("Некорректный адрес.")));
    QCOMPARE(PortReport::invalidHostHtml(QStringLiteral(" 192.168.001.010")),
             QStringLiteral("<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Адрес не проверен</span>"
                            "<br/>Адрес 192.168.001.010 записан неоднозначно: уберите ведущие нули"));
    QCOMPARE(PortReport::noAnswerHtml(), closedHtml(QStringLiteral("Время ожидания ответа истекло.")));
    QCOMPARE(PortReport::openHtml(),
             QStringLiteral("<span style='font-size:17pt; font-weight:600; color:#2e7d32;'>🟢 Порт открыт</span>"
                            "<br/>Соединение установлено."));
}

void TestNetworkLogic::pingProgress_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<PingProgress>("expected");

    const QString reply1 = QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.04 ms\n");
    const QString reply4 = QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=4 ttl=64 time=0.05 ms\n");
    QTest::newRow("nothing yet") << QStringList{} << PingProgress{0, 0};
    QTest::newRow("header line only")
        << QStringList{"PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n"} << PingProgress{0, 0};
    QTest::newRow("linux, one reply") << QStringList{reply1} << PingProgress{1, 1};
    QTest::newRow("linux, line not finished yet") << QStringList{reply1.chopped(1)} << PingProgress{0, 0};
    QTest::newRow("linux, line cut in three")
        << QStringList{reply1.left(10), reply1.mid(10, 20), reply1.mid(30)} << PingProgress{1, 1};
    QTest::newRow("linux, two lost before the fourth answered")
        << QStringList{reply1 + reply4} << PingProgress{4, 2};
    QTest::newRow("linux, duplicate not counted twice")
        << QStringList{reply1, QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.04 ms (DUP!)\n")}
        << PingProgress{1, 1};
    QTest::newRow("linux, unreachable is a request without reply")
        << QStringList{"From 10.0.0.1 icmp_seq=2 Destination Host Unreachable\n"} << PingProgress{2, 0};
    QTest::newRow("linux, summary lines count nothing")
        << QStringList{reply1 + "\n--- 127.0.0.1 ping statistics ---\n"
                                "10 packets transmitted, 1 received, 90% packet loss, time 9000ms\n"}
        << PingProgress{1, 1};
    QTest::newRow("windows en, reply and time-out")
        << QStringList{"Reply from 192.0.2.1: bytes=32 time=23ms TTL=54\r\nRequest timed out.\r\n"}
        << PingProgress{2, 1};
    QTest::newRow("windows en, reply without time is unanswered")
        << QStringList{"Reply from 192.0.2.1: Destination host unreachable.\r\n"} << PingProgress{1, 0};
    QTest::newRow("windows ru, reply below one millisecond and time-out")
        << QStringList{QStringLiteral("Ответ от 127.0.0.1: число байт=32 время<1мс TTL=128\r\n"
                                      "Превышен интервал ожидания для запроса.\r\n")}
        << PingProgress{2, 1};
    QTest::newRow("over-long line is not read, the next one is")
        << QStringList{QString(100000, QLatin1Char('x')), QStringLiteral(" icmp_seq=9 bytes from \n"), reply1}
        << PingProgress{1, 1};
    QTest::newRow("sequence number beyond any ping's counts nothing")
        << QStringList{"64 bytes from h: icmp_seq=99999999999 ttl=1 time=1 ms\n"
                       "64 bytes from h: icmp_seq=65536 ttl=1 time=1 ms\n"} << PingProgress{0, 0};
}

void TestNetworkLogic::pingProgress()
{
    QFETCH(QStringList, pieces);
    QFETCH(PingProgress, expected);
    PingProgressReader reader;
    for (const QString &piece : pieces)
        reader.feed(piece);
    QCOMPARE(reader.progress().requests, expected.requests);
    QCOMPARE(reader.progress().replies, expected.replies);
}

void TestNetworkLogic::pingProgressOfCapturedOutputs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<PingProgress>("expected");

    QTest::newRow("linux, all replies") << "linux-all-replies.txt" << PingProgress{10, 10};
    QTest::newRow("linux, partial loss, tenth answered") << "linux-partial-loss.txt" << PingProgress{10, 7};
    QTest::newRow("linux, all lost") << "linux-all-lost.txt" << PingProgress{0, 0};
    QTest::newRow("windows en, some timed out") << "windows-en-some-timed-out.txt" << PingProgress{10, 7};
    QTest::newRow("windows ru, some timed out") << "windows-ru-some-timed-out.txt" << PingProgress{10, 7};
    QTest::newRow("windows ru, unreachable") << "windows-ru-unreachable.txt" << PingProgress{10, 0};
}

// Real outputs, fed whole and cut every few characters: the count is the same,
// and matches what the summary of the whole output says was answered.
void TestNetworkLogic::pingProgressOfCapturedOutputs()
{
    QFETCH(QString, file);
    QFETCH(PingProgress, expected);
    const QString out = dataFile(file);
    for (const int step : {1, 7, 64, int(out.size())}) {
        PingProgressReader reader;
        for (qsizetype at = 0; at < out.size(); at += step)
            reader.feed(QStringView(out).mid(at, step));
        QCOMPARE(reader.progress(), expected);
    }
    const PingSummary summary = parsePingOutput(out);
    QCOMPARE(expected.replies, summary.received);
}

void TestNetworkLogic::outputParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QStringList>("expected");

    const QString clef = QStringLiteral("\U0001D11E"); // a surrogate pair
    QTest::newRow("empty text, no paragraph") << QString() << 4 << QStringList{};
    QTest::newRow("shorter than the limit") << "abc" << 4 << QStringList{"abc"};
    QTest::newRow("exactly the limit") << "abcd" << 4 << QStringList{"abcd"};
    QTest::newRow("fits whole with its breaks") << "a\nb\n" << 4 << QStringList{"a\nb\n"};
    QTest::newRow("one character over") << "abcde" << 4 << QStringList{"abcd", "e"};
    QTest::newRow("cut at the last break within") << "ab\ncd\nef" << 6 << QStringList{"ab\ncd", "ef"};
    QTest::newRow("break right at the limit") << "abcd\nef" << 4 << QStringList{"abcd", "ef"};
    QTest::newRow("short lines") << "a\nb\nc" << 2 << QStringList{"a", "b", "c"};
    QTest::newRow("trailing break leaves an empty paragraph") << "abc\n" << 3 << QStringList{"abc", ""};
    QTest::newRow("empty lines stay") << "ab\n\n\ncd" << 2 << QStringList{"ab", "\n", "cd"};
    QTest::newRow("CR LF is one break") << "ab\r\ncd\r\nef" << 6 << QStringList{"ab", "cd\r\nef"};
    QTest::newRow("long line, then lines") << "abcdef\ng" << 4 << QStringList{"abcd", "ef\ng"};
    QTest::newRow("pair not split at the limit")
        << (QStringLiteral("abc") + clef + "d") << 4 << QStringList{"abc", clef + "d"};
    QTest::newRow("pair right before the limit") << (QStringLiteral("ab") + clef + "d") << 4
                                                 << QStringList{QStringLiteral("ab") + clef, "d"};
    QTest::newRow("lone high surrogate at the end") << (QStringLiteral("abc") + QChar(0xD834)) << 4
                                                    << QStringList{QStringLiteral("abc") + QChar(0xD834)};
    QTest::newRow("too small a limit still advances") << (clef + clef) << 0 << QStringList{clef, clef};
}

void TestNetworkLogic::outputParagraphs()
{
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QStringList, expected);
    const QStringList paragraphs = ::outputParagraphs(text, maxChars);
    QCOMPARE(paragraphs, expected);
    for (const QString &paragraph : paragraphs)
        QVERIFY(paragraph.size() <= qMax(maxChars, 2));
}

void TestNetworkLogic::programOutputTextKeepsTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii ping line") << QByteArray("64 bytes from 127.0.0.1: icmp_seq=1\n");
    QTest::newRow("cyrillic") << QByteArray("\xd0\x9e\xd1\x82\xd0\xb2\xd0\xb5\xd1\x82");
    QTest::newRow("character cut at the end") << QByteArray("ok\xd0");
    QTest::newRow("not utf-8 at all") << QByteArray("\xff\xfe\x80 end");
    QTest::newRow("nul inside") << QByteArray("a\0b", 3);
}

// On Linux programs write UTF-8: the text is the bytes decoded as UTF-8,
// exactly as before the platform layer decided it.
void TestNetworkLogic::programOutputTextKeepsTheBytes()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(programOutputText(bytes), QString::fromUtf8(bytes));
    QCOMPARE(programOutputText(bytes).size(), QString::fromUtf8(bytes).size());
}

void TestNetworkLogic::hostHistory_data()
{
    QTest::addColumn<QStringList>("hosts");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("first host") << QStringList{} << "example.org" << QStringList{"example.org"};
    QTest::newRow("newest first") << QStringList{"a"} << "b" << QStringList{"b", "a"};
    QTest::newRow("trimmed") << QStringList{"a"} << "  b\t" << QStringList{"b", "a"};
    QTest::newRow("again moves to the front, once")
        << QStringList{"a", "b", "c"} << "c" << QStringList{"c", "a", "b"};
    QTest::newRow("blank changes nothing") << QStringList{"a"} << " \t" << QStringList{"a"};
    QTest::newRow("case is kept apart") << QStringList{"Host"} << "host" << QStringList{"host", "Host"};
    QStringList full;
    for (int i = 0; i < HostHistory::kMaxHosts; ++i)
        full << QStringLiteral("h%1").arg(i);
    QTest::newRow("oldest dropped when full")
        << full << "new" << (QStringList{"new"} + full.mid(0, HostHistory::kMaxHosts - 1));
}

void TestNetworkLogic::hostHistory()
{
    QFETCH(QStringList, hosts);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QCOMPARE(HostHistory::withHost(hosts, typed), expected);
}

void TestNetworkLogic::lookupGate_data()
{
    // Events: 'a' a query is asked, 'f' a running lookup reports. Answers: '+'
    // start now, '-' held (after 'a') or nothing to start (after 'f').
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("running");
    QTest::addColumn<bool>("holding");

    QTest::newRow("one query") << "a" << "+" << 1 << false;
    QTest::newRow("one query, answered") << "af" << "+-" << 0 << false;
    QTest::newRow("five at once all start") << "aaaaa" << "+++++" << 5 << false;
    QTest::newRow("sixth is held") << "aaaaaa" << "+++++-" << 5 << true;
    QTest::newRow("held one starts when a thread is free") << "aaaaaaf" << "+++++-+" << 5 << false;
    QTest::newRow("twelve superseded: only the latest waits, once")
        << "aaaaaaaaaaaaf" << "+++++-------+" << 5 << false;
    QTest::newRow("held one started, the rest drain") << "aaaaaafffff" << "+++++-+----" << 1 << false;
    QTest::newRow("report without a running lookup changes nothing") << "fa" << "-+" << 1 << false;
}

void TestNetworkLogic::lookupGate()
{
    QFETCH(QString, events);
    QFETCH(QString, answers);
    QFETCH(int, running);
    QFETCH(bool, holding);
    LookupGate gate;
    QString got;
    for (const QChar event : events)
        got += (event == QLatin1Char('a') ? gate.ask() : gate.finished()) ? QLatin1Char('+') : QLatin1Char('-');
    QCOMPARE(got, answers);
    QCOMPARE(gate.running(), running);
    QCOMPARE(gate.holding(), holding);
}

void TestNetworkLogic::reverseNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("asked");

    QTest::newRow("IPv4") << "127.0.0.10" << "10.0.0.127.in-addr.arpa";
    QTest::newRow("IPv4 with zeros") << "10.0.200.0" << "0.200.0.10.in-addr.arpa";
    QTest::newRow("IPv6, compressed")
        << "2001:db8::567:89ab"
        << "b.a.9.8.7.6.5.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa";
    QTest::newRow("IPv6 loopback") << "::1"
                                   << "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.ip6.arpa";
    // Names, reverse names included, are asked as typed.
    QTest::newRow("name") << "zelvarix.test" << "";
    QTest::newRow("reverse name") << "10.0.0.127.in-addr.arpa" << "";
    QTest::newRow("short IPv4 form") << "127.1" << "";
    QTest::newRow("zero-padded IPv4, never another address") << "010.000.000.001" << "";
    QTest::newRow("hexadecimal IPv4") << "0x7f.0.0.1" << "";
    QTest::newRow("IPv4 out of range") << "256.0.0.1" << "";
    QTest::newRow("zone index") << "fe80::1%eth0" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("three-part IPv4") << "1.2.3" << "";
}

void TestNetworkLogic::reverseNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    QCOMPARE(reverseLookupName(typed), asked);
}

QTEST_GUILESS_MAIN(TestNetworkLogic)
#include "tst_networklogic.moc"
