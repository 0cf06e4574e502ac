#include "DnsMessage.h"

#include <QTest>
#include <QtEndian>

using namespace dnswire;

Q_DECLARE_METATYPE(dnswire::Answer)

namespace {

QByteArray be16(int value)
{
    return QByteArray(1, char(value >> 8)) + char(value & 0xff);
}

QByteArray be32(quint32 value)
{
    return be16(int(value >> 16)) + be16(int(value & 0xffff));
}

// "a.b" as the labels 1 'a' 1 'b' 0.
QByteArray wireName(const QByteArray &dotted)
{
    QByteArray m;
    for (const QByteArray &label : dotted.split('.'))
        m += char(label.size()) + label;
    return m + '\0';
}

constexpr quint16 kId = 0x4a21;
// A pointer to the question's name, which starts right after the header.
const QByteArray kAtQuestion("\xc0\x0c", 2);

QByteArray header(int flags, int answers, int questions = 1, int id = kId)
{
    return be16(id) + be16(flags) + be16(questions) + be16(answers) + be16(0) + be16(0);
}

QByteArray question(const QByteArray &name, quint16 type)
{
    return name + be16(type) + be16(1);
}

QByteArray record(const QByteArray &owner, quint16 type, const QByteArray &data)
{
    return owner + be16(type) + be16(1) + be32(300) + be16(int(data.size())) + data;
}

QByteArray soaData(const QByteArray &primary, const QByteArray &admin)
{
    return primary + admin + be32(2026121301) + be32(3600) + be32(600) + be32(1209600) + be32(300);
}

QByteArray caaData(int flags, const QByteArray &tag, const QByteArray &value)
{
    return char(flags) + (char(tag.size()) + tag) + value;
}

const Soa kZoneSoa{QStringLiteral("ns1.zelvarix.test"), QStringLiteral("hostmaster.zelvarix.test"),
                   2026121301, 3600, 600, 1209600, 300};

Answer answered(int rcode, QVector<Soa> soa = {}, QVector<Caa> caa = {})
{
    return {Outcome::Answered, rcode, soa, caa, int(soa.size() + caa.size())};
}

Answer failed(Outcome outcome, int rcode = 0)
{
    return {outcome, rcode, {}, {}};
}

constexpr int kOk = 0x8180; // an answer, recursion desired and available

} // namespace

class TestDnsMessage : public QObject
{
    Q_OBJECT

private slots:
    void buildsQuery_data();
    void buildsQuery();
    void readsAnswer_data();
    void readsAnswer();
    void countsRecordsOfTheAskedType_data();
    void countsRecordsOfTheAskedType();
    void writesRecordLines();
    void recordLinesKeepControlsOnTheLine_data();
    void recordLinesKeepControlsOnTheLine();
    void answerCodesInRussian();
};

void TestDnsMessage::buildsQuery_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("encoded"); // the question's name; empty: no query

    QTest::newRow("plain name") << "zelvarix.test" << wireName("zelvarix.test");
    QTest::newRow("trailing dot") << "zelvarix.test." << wireName("zelvarix.test");
    QTest::newRow("service name with underscores") << "_sip._tcp.zelvarix.test"
                                                   << wireName("_sip._tcp.zelvarix.test");
    QTest::newRow("root") << "." << QByteArray(1, '\0');
    QTest::newRow("label outside ASCII in ACE form") << "пример.test" << wireName("xn--e1afmkfd.test");
    QTest::newRow("label of 63 bytes") << QString(63, u'a') + ".test" << wireName(QByteArray(63, 'a') + ".test");
    QTest::newRow("label of 64 bytes") << QString(64, u'a') + ".test" << QByteArray();
    QTest::newRow("empty label") << "zelvarix..test" << QByteArray();
    QTest::newRow("empty name") << "" << QByteArray();
    QTest::newRow("two trailing dots") << "zelvarix.test.." << QByteArray();
    // Four labels of 63 and one of 1: 4 * 64 + 2 + 1 bytes is 259.
    const QString label(63, u'b');
    QTest::newRow("name over 255 bytes") << QStringList{label, label, label, label, "c"}.join('.') << QByteArray();
    QTest::newRow("name of 255 bytes")
        << QStringList{label, label, label, QString(61, u'b')}.join('.')
        << wireName(QByteArrayList{QByteArray(63, 'b'), QByteArray(63, 'b'), QByteArray(63, 'b'),
                                   QByteArray(61, 'b')}.join('.'));
}

void TestDnsMessage::buildsQuery()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, encoded);
    const QByteArray built = query(0xbeef, name, kCaa);
    if (encoded.isEmpty()) {
        QVERIFY(built.isEmpty());
        return;
    }
    QCOMPARE(built, header(0x0100, 0, 1, 0xbeef) + question(encoded, kCaa));
}

void TestDnsMessage::readsAnswer_data()
{
    QTest::addColumn<quint16>("type");
    QTest::addColumn<QByteArray>("bytes"); // after the header
    QTest::addColumn<Answer>("expected");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("answers");

    const QByteArray zone = wireName("zelvarix.test");
    const QByteArray soaQuestion = question(zone, kSoa);
    const QByteArray caaQuestion = question(zone, kCaa);

    // "ns1" + pointer to the zone name, "hostmaster" + the same pointer.
    const QByteArray compressed = QByteArray("\x03ns1", 4) + kAtQuestion + QByteArray("\x0ahostmaster", 11) + kAtQuestion;
    QTest::newRow("soa, names compressed to the question")
        << kSoa << soaQuestion + record(kAtQuestion, kSoa, compressed + soaData({}, {}))
        << answered(0, {kZoneSoa}) << kOk << 1;
    QTest::newRow("soa, names written out")
        << kSoa << soaQuestion + record(zone, kSoa, soaData(wireName("ns1.zelvarix.test"),
                                                            wireName("hostmaster.zelvarix.test")))
        << answered(0, {kZoneSoa}) << kOk << 1;
    QTest::newRow("caa, issue and critical iodef")
        << kCaa
        << caaQuestion + record(kAtQuestion, kCaa, caaData(0, "issue", "ca.zelvarix.test"))
               + record(kAtQuestion, kCaa, caaData(128, "iodef", "mailto:security@zelvarix.test"))
        << answered(0, {}, {Caa{0, "issue", "ca.zelvarix.test"}, Caa{128, "iodef", "mailto:security@zelvarix.test"}})
        << kOk << 2;
    QTest::newRow("caa with an empty value")
        << kCaa << caaQuestion + record(kAtQuestion, kCaa, caaData(0, "issuewild", ""))
        << answered(0, {}, {Caa{0, "issuewild", ""}}) << kOk << 1;
    // The alias comes first; its target's record (under the alias's name) follows.
    QTest::newRow("alias, then the target's soa")
        << kSoa
        << soaQuestion + record(kAtQuestion, 5, wireName("other.test"))
               + record(kAtQuestion, kSoa, soaData(wireName("ns1.zelvarix.test"), wireName("hostmaster.zelvarix.test")))
        << answered(0, {kZoneSoa}) << kOk << 2;
    QTest::newRow("no records of the type") << kSoa << soaQuestion << answered(0) << kOk << 0;
    QTest::newRow("no such name") << kSoa << soaQuestion << answered(3) << 0x8183 << 0;
    QTest::newRow("refused without the question") << kSoa << QByteArray() << answered(5) << 0x8105 << 0;
    QTest::newRow("question name in other letter case")
        << kSoa << question(wireName("ZelVarix.TEST"), kSoa) + record(kAtQuestion, kSoa,
                                                                      soaData(wireName("ns1.zelvarix.test"),
                                                                              wireName("hostmaster.zelvarix.test")))
        << answered(0, {kZoneSoa}) << kOk << 1;
    QTest::newRow("label with a dot, a blank and a backslash")
        << kSoa
        << soaQuestion + record(kAtQuestion, kSoa,
                                soaData(QByteArray("\x05" "a.b c", 6) + kAtQuestion, QByteArray("\x02\\\x01", 3) + kAtQuestion))
        << answered(0, {Soa{"a\\.b\\032c.zelvarix.test", "\\\\\\001.zelvarix.test", 2026121301, 3600, 600, 1209600, 300}})
        << kOk << 1;

    QTest::newRow("truncated") << kCaa << caaQuestion << failed(Outcome::Truncated) << 0x8380 << 0;
    QTest::newRow("the query itself, not an answer") << kSoa << soaQuestion << failed(Outcome::Unrelated) << 0x0100 << 0;
    QTest::newRow("answer to another name")
        << kSoa << question(wireName("other.test"), kSoa) << failed(Outcome::Unrelated) << kOk << 0;
    QTest::newRow("answer to another type") << kSoa << caaQuestion << failed(Outcome::Unrelated) << kOk << 0;

    QTest::newRow("record runs past the end")
        << kCaa << caaQuestion + record(kAtQuestion, kCaa, caaData(0, "issue", "ca")).chopped(1)
        << failed(Outcome::Malformed) << kOk << 1;
    QTest::newRow("fewer records than counted")
        << kCaa << caaQuestion + record(kAtQuestion, kCaa, caaData(0, "issue", "ca")) << failed(Outcome::Malformed)
        << kOk << 2;
    QTest::newRow("pointer to itself")
        << kSoa << soaQuestion + record(QByteArray("\xc0\x1f", 2), kSoa, QByteArray()) << failed(Outcome::Malformed)
        << kOk << 1;
    QTest::newRow("pointer forward")
        << kSoa << soaQuestion + record(QByteArray("\xc0\x40", 2), kSoa, QByteArray()) << failed(Outcome::Malformed)
        << kOk << 1;
    QTest::newRow("pointer cut after its first byte") << kSoa << soaQuestion + QByteArray("\xc0", 1)
                                                       << failed(Outcome::Malformed) << kOk << 1;
    QTest::newRow("extended label type")
        << kSoa << soaQuestion + record(QByteArray("\x41\x00", 2), kSoa, QByteArray()) << failed(Outcome::Malformed)
        << kOk << 1;
    QTest::newRow("soa with bytes after its numbers")
        << kSoa << soaQuestion + record(kAtQuestion, kSoa, soaData(kAtQuestion, kAtQuestion) + '\0')
        << failed(Outcome::Malformed) << kOk << 1;
    QTest::newRow("soa without its last number")
        << kSoa << soaQuestion + record(kAtQuestion, kSoa, soaData(kAtQuestion, kAtQuestion).chopped(4))
        << failed(Outcome::Malformed) << kOk << 1;
    QTest::newRow("caa with an empty tag") << kCaa << caaQuestion + record(kAtQuestion, kCaa, caaData(0, "", "x"))
                                           << failed(Outcome::Malformed) << kOk << 1;
    QTest::newRow("caa tag longer than the record")
        << kCaa << caaQuestion + record(kAtQuestion, kCaa, QByteArray("\x00\x09issue", 7)) << failed(Outcome::Malformed)
        << kOk << 1;
    QTest::newRow("caa tag not alphanumeric")
        << kCaa << caaQuestion + record(kAtQuestion, kCaa, caaData(0, "is-sue", "x")) << failed(Outcome::Malformed)
        << kOk << 1;
    // Five labels of 63 bytes: more than a name may hold.
    QByteArray longName;
    for (int i = 0; i < 5; ++i)
        longName += char(63) + QByteArray(63, 'x');
    QTest::newRow("name over 255 bytes")
        << kSoa << soaQuestion + record(longName + '\0', kSoa, QByteArray()) << failed(Outcome::Malformed) << kOk << 1;
}

void TestDnsMessage::readsAnswer()
{
    QFETCH(quint16, type);
    QFETCH(QByteArray, bytes);
    QFETCH(Answer, expected);
    QFETCH(int, flags);
    QFETCH(int, answers);
    const QByteArray asked = query(kId, QStringLiteral("zelvarix.test"), type);
    const int questions = bytes.isEmpty() ? 0 : 1;
    const Answer got = parseAnswer(header(flags, answers, questions) + bytes, asked);
    QCOMPARE(int(got.outcome), int(expected.outcome));
    QCOMPARE(got.rcode, expected.rcode);
    QCOMPARE(got.soa.size(), expected.soa.size());
    for (int i = 0; i < got.soa.size(); ++i) {
        QCOMPARE(got.soa.at(i).primary, expected.soa.at(i).primary);
        QCOMPARE(got.soa.at(i).admin, expected.soa.at(i).admin);
    }
    QCOMPARE(got.caa.size(), expected.caa.size());
    QVERIFY(got == expected);

    // Another identifier makes any answer one to another query; so does a
    // header cut short.
    QCOMPARE(int(parseAnswer(header(flags, answers, questions, kId + 1) + bytes, asked).outcome),
             int(Outcome::Unrelated));
    QCOMPARE(int(parseAnswer((header(flags, answers, questions) + bytes).left(11), asked).outcome),
             int(Outcome::Malformed));
}

void TestDnsMessage::writesRecordLines()
{
    const Answer answer = answered(0, {kZoneSoa},
                                   {Caa{0, "issue", "ca.zelvarix.test"}, Caa{128, "tbs", "say \"hi\" \\ привет"}});
    QCOMPARE(recordLines(answer),
             (QStringList{"SOA  ns1.zelvarix.test  hostmaster.zelvarix.test  серийный 2026121301, обновление 3600, "
                          "повтор 600, истечение 1209600, минимум 300",
                          "CAA  0 issue \"ca.zelvarix.test\"", "CAA  128 tbs \"say \\\"hi\\\" \\\\ привет\""}));
    QVERIFY(recordLines(answered(0)).isEmpty());
}

// A record from the network stays on its one line, whatever bytes it holds.
void TestDnsMessage::recordLinesKeepControlsOnTheLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CAA value with a line break")
        << header(kOk, 1) + question(wireName("zelvarix.test"), kCaa)
               + record(kAtQuestion, kCaa, caaData(0, "issue", "ca.zelvarix.test\nA  6.6.6.6"))
        << QStringList{"CAA  0 issue \"ca.zelvarix.test\\010A  6.6.6.6\""};
    QTest::newRow("CAA value with a paragraph separator and NUL")
        << header(kOk, 1) + question(wireName("zelvarix.test"), kCaa)
               + record(kAtQuestion, kCaa, caaData(0, "issue", QByteArray("a\xe2\x80\xa9" "b\0", 6)))
        << QStringList{"CAA  0 issue \"a\\226\\128\\169b\\000\""};
    QTest::newRow("SOA names with control bytes in their labels")
        << header(kOk, 1) + question(wireName("zelvarix.test"), kSoa)
               + record(kAtQuestion, kSoa, soaData(wireName("ns1\nA  6.6.6.6"), wireName("ho\x85st")))
        << QStringList{"SOA  ns1\\010A\\032\\0326.6.6.6  ho\\133st  серийный 2026121301, "
                       "обновление 3600, повтор 600, истечение 1209600, минимум 300"};
}

void TestDnsMessage::recordLinesKeepControlsOnTheLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const quint16 type = qFromBigEndian<quint16>(bytes.constData() + 27);
    const Answer answer = parseAnswer(bytes, query(kId, QStringLiteral("zelvarix.test"), type));
    QCOMPARE(int(answer.outcome), int(Outcome::Answered));
    QCOMPARE(recordLines(answer), lines);
}

void TestDnsMessage::answerCodesInRussian()
{
    QVERIFY(rcodeText(0).isEmpty());
    QCOMPARE(rcodeText(3), QStringLiteral("Домен не найден"));
    QCOMPARE(rcodeText(5), QStringLiteral("DNS-сервер отказал в запросе"));
    QCOMPARE(rcodeText(9), QStringLiteral("Ошибка DNS-сервера (код 9)"));
}

void TestDnsMessage::countsRecordsOfTheAskedType_data()
{
    QTest::addColumn<quint16>("type");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("expected");

    constexpr quint16 kA = 1;
    constexpr quint16 kCname = 5;
    const QByteArray address = record(kAtQuestion, kA, QByteArray("\xc0\x00\x02\x07", 4));
    // What tells "no records of this type" from an answer the system's lookup could not read.
    QTest::newRow("no records") << kA << QByteArray() << 0 << 0;
    QTest::newRow("two addresses") << kA << address + address << 2 << 2;
    // The alias that led to the name is not a record of the asked type.
    QTest::newRow("an alias only") << kA << record(kAtQuestion, kCname, wireName("other.zelvarix.test")) << 1 << 0;
    QTest::newRow("SOA counted too") << kSoa
                                     << record(kAtQuestion, kSoa, soaData(wireName("ns1.zelvarix.test"),
                                                                          wireName("hostmaster.zelvarix.test")))
                                     << 1 << 1;
}

void TestDnsMessage::countsRecordsOfTheAskedType()
{
    QFETCH(quint16, type);
    QFETCH(QByteArray, records);
    QFETCH(int, answers);
    QFETCH(int, expected);
    const QByteArray asked = query(kId, QStringLiteral("zelvarix.test"), type);
    const Answer got = parseAnswer(header(kOk, answers) + question(wireName("zelvarix.test"), type) + records, asked);
    QCOMPARE(int(got.outcome), int(Outcome::Answered));
    QCOMPARE(got.records, expected);
}

QTEST_GUILESS_MAIN(TestDnsMessage)
#include "tst_dnsmessage.moc"
