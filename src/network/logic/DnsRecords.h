#pragma once

#include <QByteArrayList>
#include <QDnsLookup>
#include <QList>
#include <QStringList>

// Text of a record from the network as one line the page can show: each
// control character (C0, DEL, C1), line or paragraph separator and bidi
// control as its UTF-8 bytes in the \DDD form of zone files ("\010" for a
// line feed), so that a record can neither break its line nor pass for
// another one. Everything else stays as it is.
[[nodiscard]] QString dnsRecordText(const QString &text);

// The label of a record type as the DNS page shows it ("A", "MX", ...).
[[nodiscard]] QString dnsTypeLabel(QDnsLookup::Type type);

// One record as plain values: what each type has of these it fills in.
struct DnsRecordFields
{
    QString value{};        // address, exchange, target or name
    quint16 preference = 0; // MX, and SRV's priority
    quint16 weight = 0;     // SRV
    quint16 port = 0;       // SRV
    QByteArrayList texts{}; // TXT: the record's strings
};

// The records of a finished lookup of its own type, in the order it delivers them.
[[nodiscard]] QList<DnsRecordFields> dnsRecordFields(const QDnsLookup &lookup);

// The lines the DNS page writes for records of `type`, one per record (one
// per string of a TXT record), each value through dnsRecordText(); "Записей нет." for a type the page has no list for.
[[nodiscard]] QStringList dnsRecordLines(QDnsLookup::Type type, const QList<DnsRecordFields> &records);
[[nodiscard]] QStringList dnsRecordLines(const QDnsLookup &lookup);
