#pragma once

#include <QByteArrayList>
#include <QDnsLookup>
#include <QList>
#include <QStringList>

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
// per string of a TXT record); "Записей нет." for a type the page has no list for.
[[nodiscard]] QStringList dnsRecordLines(QDnsLookup::Type type, const QList<DnsRecordFields> &records);
[[nodiscard]] QStringList dnsRecordLines(const QDnsLookup &lookup);
