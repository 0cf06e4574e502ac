#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// DNS messages in their wire form, for the record types the system's lookup
// facility does not ask for: a query to build and the answer to read.

namespace dnswire {

constexpr quint16 kSoa = 6;
constexpr quint16 kCaa = 257;

struct Soa
{
    QString primary; // the zone's primary name server
    QString admin;   // the mailbox of the zone's keeper, in name form
    quint32 serial = 0;
    quint32 refresh = 0;
    quint32 retry = 0;
    quint32 expire = 0;
    quint32 minimum = 0;

    friend bool operator==(const Soa &a, const Soa &b)
    {
        return a.primary == b.primary && a.admin == b.admin && a.serial == b.serial && a.refresh == b.refresh
            && a.retry == b.retry && a.expire == b.expire && a.minimum == b.minimum;
    }
};

struct Caa
{
    int flags = 0;
    QString tag;
    QByteArray value;

    friend bool operator==(const Caa &a, const Caa &b)
    {
        return a.flags == b.flags && a.tag == b.tag && a.value == b.value;
    }
};

enum class Outcome {
    Answered,   // the server answered (records or none); see rcode
    Truncated,  // the answer did not fit a datagram: ask again over TCP
    Malformed,  // bytes that are not a well-formed answer
    Unrelated,  // an answer to another query (identifier, question or no answer bit)
};

struct Answer
{
    Outcome outcome = Outcome::Malformed;
    int rcode = 0; // 0 no error, 2 server failure, 3 no such name, 5 refused, ...
    QVector<Soa> soa;
    QVector<Caa> caa;
    int records = 0; // answer records of the asked type, of whatever type that is

    friend bool operator==(const Answer &a, const Answer &b)
    {
        return a.outcome == b.outcome && a.rcode == b.rcode && a.soa == b.soa && a.caa == b.caa
            && a.records == b.records;
    }
};

// A recursive query for `type` records of `name` (a trailing dot allowed,
// names outside ASCII given in their ACE form). Empty when the name cannot be
// asked: an empty label, a label over 63 bytes or a name over 255.
[[nodiscard]] QByteArray query(quint16 id, const QString &name, quint16 type);

// Reads an answer to `query`: its records of the asked type from the answer
// section, whatever the order; records of other types (the aliases that led
// there) are passed over. Compressed names are followed, never in a loop.
[[nodiscard]] Answer parseAnswer(const QByteArray &bytes, const QByteArray &query);

// The lines the DNS page writes for the records, in the page's manner.
[[nodiscard]] QStringList recordLines(const Answer &answer);

// Why a server's answer code is not a success, in Russian; empty for 0.
[[nodiscard]] QString rcodeText(int rcode);

} // namespace dnswire
