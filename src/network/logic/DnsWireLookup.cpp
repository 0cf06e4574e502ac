#include "DnsWireLookup.h"

#include "DnsServers.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

DnsWireLookup::DnsWireLookup(quint16 type, const QString &domain, const QHostAddress &server, QObject *parent,
                             quint16 serverPort)
    : QObject(parent)
    , recordType(type)
    , name(domain)
    , serverAddress(server)
    , port(serverPort)
{
}

void DnsWireLookup::lookup()
{
    deadline = new QTimer(this);
    deadline->setSingleShot(true);
    // A coarse timer may fire a twentieth early, before the time it names.
    deadline->setTimerType(Qt::PreciseTimer);
    connect(deadline, &QTimer::timeout, this, &DnsWireLookup::finishUnanswered);
    deadline->start(kDeadlineMs);

    if (serverAddress.isNull()) {
        // The system resolver's own first server; the file is a few lines.
        for (const std::string &text : platform::systemDnsServers()) {
            if (serverAddress.setAddress(QString::fromStdString(text)))
                break;
        }
    }
    // Reported from the event loop, so that a caller connects after lookup() too.
    const auto failLater = [this](const QString &why) {
        QTimer::singleShot(0, this, [this, why] { finish(why); });
    };
    if (serverAddress.isNull()) {
        failLater(QStringLiteral("Системный DNS-сервер не найден"));
        return;
    }
    message = dnswire::query(quint16(QRandomGenerator::global()->bounded(0x10000)), name, recordType);
    if (message.isEmpty()) {
        failLater(QStringLiteral("Некорректное доменное имя"));
        return;
    }
    udp = new QUdpSocket(this);
    connect(udp, &QUdpSocket::readyRead, this, &DnsWireLookup::readDatagrams);
    // Connected, so that the system tells of a refusal and takes datagrams
    // from the server alone.
    // Reported from the event loop, as above: an error may come inside connectToHost().
    connect(udp, &QUdpSocket::errorOccurred, this,
            [this] { QTimer::singleShot(0, this, &DnsWireLookup::finishUnanswered); });
    resend = new QTimer(this);
    resend->setSingleShot(true);
    connect(resend, &QTimer::timeout, this, &DnsWireLookup::sendDatagram);
    udp->connectToHost(serverAddress, port);
    // An address connects at once; should it not, the first datagram waits.
    if (udp->state() == QAbstractSocket::ConnectedState)
        sendDatagram();
    else
        connect(udp, &QUdpSocket::connected, this, &DnsWireLookup::sendDatagram, Qt::SingleShotConnection);
}

void DnsWireLookup::sendDatagram()
{
    // A server that cannot be reached is one that does not answer.
    if (udp->write(message) != message.size()) {
        QTimer::singleShot(0, this, &DnsWireLookup::finishUnanswered);
        return;
    }
    resend->start(kResendMs);
}

void DnsWireLookup::readDatagrams()
{
    // Qt reads the refusal of a connected datagram socket (an ICMP "port
    // unreachable") itself, and reports it as something to read that is no
    // datagram.
    if (!done && !tcp && !udp->hasPendingDatagrams()) {
        finishUnanswered();
        return;
    }
    // Reading stops once the lookup has moved to TCP or ended.
    while (!done && !tcp && udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp->receiveDatagram();
        // Only the server asked may answer.
        if (datagram.senderAddress().isEqual(serverAddress, QHostAddress::TolerantConversion)
            && datagram.senderPort() == port)
            take(datagram.data());
    }
}

void DnsWireLookup::take(const QByteArray &bytes)
{
    result = dnswire::parseAnswer(bytes, message);
    switch (result.outcome) {
    case dnswire::Outcome::Answered:
        finish(dnswire::rcodeText(result.rcode));
        return;
    case dnswire::Outcome::Truncated:
        if (!tcp) {
            askOverTcp();
            return;
        }
        finish(QStringLiteral("Ответ DNS-сервера усечён"));
        return;
    case dnswire::Outcome::Unrelated:
        // A late answer to an earlier query, or a forged one: wait for ours.
        if (!tcp)
            return;
        finish(QStringLiteral("Некорректный ответ DNS-сервера"));
        return;
    case dnswire::Outcome::Malformed:
        finish(QStringLiteral("Некорректный ответ DNS-сервера"));
        return;
    }
}

void DnsWireLookup::askOverTcp()
{
    resend->stop();
    udp->close();
    tcp = new QTcpSocket(this);
    connect(tcp, &QTcpSocket::connected, this, [this] {
        QByteArray framed(2, '\0');
        qToBigEndian<quint16>(quint16(message.size()), framed.data());
        tcp->write(framed + message);
    });
    connect(tcp, &QTcpSocket::readyRead, this, &DnsWireLookup::readStream);
    connect(tcp, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        finish(QStringLiteral("Ответ DNS-сервера усечён, а по TCP он недоступен: %1").arg(tcp->errorString()));
    });
    tcp->connectToHost(serverAddress, port);
}

void DnsWireLookup::readStream()
{
    stream += tcp->readAll();
    if (stream.size() < 2)
        return;
    const int size = qFromBigEndian<quint16>(stream.constData());
    if (stream.size() >= 2 + size)
        take(stream.mid(2, size));
}

QString DnsWireLookup::unansweredText(const QHostAddress &server)
{
    return QStringLiteral("DNS-сервер %1 не отвечает").arg(server.toString());
}

void DnsWireLookup::finishUnanswered()
{
    if (done)
        return;
    unanswered = true;
    finish(unansweredText(serverAddress));
}

void DnsWireLookup::finish(const QString &why)
{
    if (done)
        return;
    done = true;
    error = why;
    if (!why.isEmpty())
        result = dnswire::Answer{};
    if (deadline)
        deadline->stop();
    if (resend)
        resend->stop();
    if (udp)
        udp->close();
    if (tcp) {
        disconnect(tcp, nullptr, this, nullptr);
        tcp->abort();
    }
    emit finished();
}
