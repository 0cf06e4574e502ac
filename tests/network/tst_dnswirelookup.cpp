#include "DnsMessage.h"
#include "DnsServers.h"
#include "DnsWireLookup.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

#include <functional>
#include <string>
#include <vector>

namespace {

QByteArray be16(int value)
{
    return QByteArray(1, char(value >> 8)) + char(value & 0xff);
}

// An answer to `query` with the given flags and CAA records "0 issue <value>".
QByteArray answerTo(const QByteArray &query, int flags, const QList<QByteArray> &values, int idShift = 0)
{
    QByteArray m = be16(qFromBigEndian<quint16>(query.constData()) + idShift) + be16(flags) + be16(1)
        + be16(int(values.size())) + be16(0) + be16(0) + query.mid(12);
    for (const QByteArray &value : values) {
        const QByteArray data = QByteArray("\x00\x05issue", 7) + value;
        m += QByteArray("\xc0\x0c", 2) + be16(dnswire::kCaa) + be16(1) + be16(0) + be16(300)
            + be16(int(data.size())) + data;
    }
    return m;
}

// A DNS server on a loopback port that answers each datagram as `reply` says
// (nothing when it returns no bytes); a TCP listener on the same port answers
// with `streamReply`.
struct FakeServer
{
    QUdpSocket udp;
    QTcpServer tcp;
    int datagrams = 0;
    std::function<QList<QByteArray>(const QByteArray &)> reply;
    std::function<QByteArray(const QByteArray &)> streamReply;

    bool start()
    {
        if (!udp.bind(QHostAddress::LocalHost, 0))
            return false;
        QObject::connect(&udp, &QUdpSocket::readyRead, &udp, [this] {
            while (udp.hasPendingDatagrams()) {
                const QNetworkDatagram d = udp.receiveDatagram();
                ++datagrams;
                for (const QByteArray &bytes : reply(d.data()))
                    udp.writeDatagram(bytes, d.senderAddress(), quint16(d.senderPort()));
            }
        });
        QObject::connect(&tcp, &QTcpServer::newConnection, &tcp, [this] {
            QTcpSocket *client = tcp.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
                const QByteArray framed = client->peek(client->bytesAvailable());
                if (framed.size() < 2 || framed.size() < 2 + qFromBigEndian<quint16>(framed.constData()))
                    return;
                const QByteArray answer = streamReply(framed.mid(2));
                client->write(be16(int(answer.size())) + answer);
            });
        });
        return tcp.listen(QHostAddress::LocalHost, udp.localPort());
    }
};

constexpr int kOk = 0x8180;

} // namespace

class TestDnsWireLookup : public QObject
{
    Q_OBJECT

private slots:
    void readsServersOfResolvConf_data();
    void readsServersOfResolvConf();
    void asksTheServer_data();
    void asksTheServer();
    void silentServerTimesOut();
    void refusingServerEndsAtOnce();
    void badNameReportsLater();
};

void TestDnsWireLookup::readsServersOfResolvConf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("servers");

    QTest::newRow("two servers in order") << "nameserver 192.0.2.53\nnameserver 2001:db8::53\n"
                                          << QStringList{"192.0.2.53", "2001:db8::53"};
    QTest::newRow("comments, options and search lines")
        << "# generated\n; old\nsearch example.test\noptions timeout:5 attempts:1\nnameserver 127.0.0.1\n"
        << QStringList{"127.0.0.1"};
    QTest::newRow("commented-out server") << "#nameserver 192.0.2.1\n nameserver\t192.0.2.2 \n"
                                          << QStringList{"192.0.2.2"};
    QTest::newRow("comment right after the address") << "nameserver 192.0.2.3#main\n" << QStringList{"192.0.2.3"};
    QTest::newRow("keyword without an address") << "nameserver\nnameserver   \n" << QStringList();
    QTest::newRow("no newline at the end, CRLF before")
        << "nameserver 192.0.2.4\r\nnameserver 192.0.2.5" << QStringList{"192.0.2.4", "192.0.2.5"};
    QTest::newRow("other keyword that begins alike") << "nameservers 192.0.2.6\n" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TestDnsWireLookup::readsServersOfResolvConf()
{
    QFETCH(QString, text);
    QFETCH(QStringList, servers);
    QStringList got;
    for (const std::string &server : platform::resolvConfServers(text.toStdString()))
        got << QString::fromStdString(server);
    QCOMPARE(got, servers);
}

// The lookup against a server on loopback, answering in each way it may.
void TestDnsWireLookup::asksTheServer_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");

    QTest::newRow("answer by datagram") << "udp" << QStringList{"CAA  0 issue \"a.test\""} << QString();
    QTest::newRow("answer to another query first, then ours")
        << "unrelated-first" << QStringList{"CAA  0 issue \"a.test\""} << QString();
    QTest::newRow("truncated, then in full over TCP")
        << "truncated" << QStringList{"CAA  0 issue \"a.test\"", "CAA  0 issue \"b.test\""} << QString();
    QTest::newRow("truncated, no TCP listener") << "truncated-no-tcp" << QStringList()
                                                << "Ответ DNS-сервера усечён, а по TCP он недоступен: ";
    QTest::newRow("truncated over TCP too") << "truncated-twice" << QStringList() << "Ответ DNS-сервера усечён";
    QTest::newRow("no such name") << "nxdomain" << QStringList() << "Домен не найден";
    QTest::newRow("no records") << "empty" << QStringList() << QString();
    QTest::newRow("record cut short") << "garbage" << QStringList() << "Некорректный ответ DNS-сервера";
}

void TestDnsWireLookup::asksTheServer()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);

    FakeServer server;
    server.reply = [&mode](const QByteArray &q) -> QList<QByteArray> {
        if (mode == QLatin1String("udp"))
            return {answerTo(q, kOk, {"a.test"})};
        if (mode == QLatin1String("unrelated-first"))
            return {answerTo(q, kOk, {"x.test"}, 1), answerTo(q, kOk, {"a.test"})};
        if (mode.startsWith(QLatin1String("truncated")))
            return {answerTo(q, kOk | 0x0200, {"a.test"})};
        if (mode == QLatin1String("nxdomain"))
            return {answerTo(q, 0x8183, {})};
        if (mode == QLatin1String("empty"))
            return {answerTo(q, kOk, {})};
        // Our identifier and question, then a record cut after one byte.
        return {q.left(2) + be16(kOk) + be16(1) + be16(1) + be16(0) + be16(0) + q.mid(12) + '\xc0'};
    };
    server.streamReply = [&mode](const QByteArray &q) {
        return mode == QLatin1String("truncated-twice") ? answerTo(q, kOk | 0x0200, {})
                                                        : answerTo(q, kOk, {"a.test", "b.test"});
    };
    QVERIFY(server.start());
    if (mode == QLatin1String("truncated-no-tcp"))
        server.tcp.close();

    DnsWireLookup lookup(dnswire::kCaa, QStringLiteral("zelvarix.test"), QHostAddress::LocalHost, nullptr,
                         server.udp.localPort());
    QSignalSpy finished(&lookup, &DnsWireLookup::finished);
    lookup.lookup();
    QVERIFY(finished.wait(DnsWireLookup::kDeadlineMs));
    QVERIFY(lookup.isFinished());
    QVERIFY2(lookup.errorString().startsWith(error), qPrintable(lookup.errorString()));
    QCOMPARE(lookup.errorString().isEmpty(), error.isEmpty());
    QCOMPARE(dnswire::recordLines(lookup.answer()), lines);
    QCOMPARE(server.datagrams, 1);
    QVERIFY(!lookup.serverUnanswered());
    // Reported once.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
}

// A server that never answers is asked again, then given up within the bound.
void TestDnsWireLookup::silentServerTimesOut()
{
    FakeServer server;
    server.reply = [](const QByteArray &) { return QList<QByteArray>(); };
    QVERIFY(server.start());
    DnsWireLookup lookup(dnswire::kSoa, QStringLiteral("zelvarix.test"), QHostAddress::LocalHost, nullptr,
                         server.udp.localPort());
    QSignalSpy finished(&lookup, &DnsWireLookup::finished);
    QElapsedTimer clock;
    clock.start();
    lookup.lookup();
    QVERIFY(finished.wait(DnsWireLookup::kDeadlineMs + 2000));
    QVERIFY(clock.elapsed() >= DnsWireLookup::kDeadlineMs - 50);
    QCOMPARE(lookup.errorString(), QStringLiteral("DNS-сервер 127.0.0.1 не отвечает"));
    QVERIFY(lookup.serverUnanswered());
    QVERIFY(server.datagrams >= 2);
    QVERIFY(dnswire::recordLines(lookup.answer()).isEmpty());
}

// Nothing listens on the port: the refusal ends the lookup at once, in the
// words of a server that does not answer, not after the deadline.
void TestDnsWireLookup::refusingServerEndsAtOnce()
{
    QUdpSocket closed;
    QVERIFY(closed.bind(QHostAddress::LocalHost, 0));
    const quint16 port = closed.localPort();
    closed.close();
    DnsWireLookup lookup(dnswire::kCaa, QStringLiteral("zelvarix.test"), QHostAddress::LocalHost, nullptr, port);
    QSignalSpy finished(&lookup, &DnsWireLookup::finished);
    QElapsedTimer clock;
    clock.start();
    lookup.lookup();
    QVERIFY(finished.wait(DnsWireLookup::kDeadlineMs + 2000));
#ifndef Q_OS_WIN
    // Wine does not hand the refusal to a connected UDP socket: there the
    // lookup ends at its deadline, in the same words.
    QVERIFY2(clock.elapsed() < DnsWireLookup::kResendMs, qPrintable(QString::number(clock.elapsed())));
#endif
    QCOMPARE(lookup.errorString(), QStringLiteral("DNS-сервер 127.0.0.1 не отвечает"));
    QVERIFY(lookup.serverUnanswered());
    QCOMPARE(finished.size(), 1);
}

void TestDnsWireLookup::badNameReportsLater()
{
    DnsWireLookup lookup(dnswire::kSoa, QStringLiteral("a..test"), QHostAddress::LocalHost);
    QSignalSpy finished(&lookup, &DnsWireLookup::finished);
    lookup.lookup();
    QCOMPARE(finished.size(), 0);
    QVERIFY(finished.wait(1000));
    QCOMPARE(lookup.errorString(), QStringLiteral("Некорректное доменное имя"));
}

QTEST_GUILESS_MAIN(TestDnsWireLookup)
#include "tst_dnswirelookup.moc"
