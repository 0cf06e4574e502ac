#pragma once

#include "DnsMessage.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;
class QUdpSocket;

// One query of a record type the system's lookup facility does not ask for,
// sent by this program to a DNS server: by datagram, again over TCP when the
// answer does not fit one. Never waits: it reports through finished(), once,
// always after lookup() has returned, within kDeadlineMs.
class DnsWireLookup : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDeadlineMs = 5000;
    // The datagram is sent again if no answer came within this time.
    static constexpr int kResendMs = 1500;

    // A null server means the system's first DNS server.
    DnsWireLookup(quint16 type, const QString &name, const QHostAddress &server, QObject *parent = nullptr,
                  quint16 port = 53);

    void lookup();

    [[nodiscard]] quint16 type() const { return recordType; }
    [[nodiscard]] bool isFinished() const { return done; }
    // Why no records could be read, in Russian; empty when the server answered
    // with success (records or none).
    [[nodiscard]] QString errorString() const { return error; }
    [[nodiscard]] const dnswire::Answer &answer() const { return result; }
    // The server asked, once lookup() has chosen it.
    [[nodiscard]] QHostAddress server() const { return serverAddress; }
    // Whether it ended without a word from the server: refused, unreachable
    // or silent until the deadline. errorString() then says so.
    [[nodiscard]] bool serverUnanswered() const { return unanswered; }
    // "DNS-сервер 127.0.0.9 не отвечает".
    [[nodiscard]] static QString unansweredText(const QHostAddress &server);

signals:
    void finished();

private:
    void sendDatagram();
    void readDatagrams();
    void askOverTcp();
    void readStream();
    void take(const QByteArray &bytes);
    void finish(const QString &why);
    void finishUnanswered();

    const quint16 recordType;
    const QString name;
    QHostAddress serverAddress;
    const quint16 port;
    QByteArray message;
    QUdpSocket *udp = nullptr;
    QTcpSocket *tcp = nullptr;
    QByteArray stream;
    QTimer *resend = nullptr;
    QTimer *deadline = nullptr;
    dnswire::Answer result;
    QString error;
    bool done = false;
    bool unanswered = false;
};
