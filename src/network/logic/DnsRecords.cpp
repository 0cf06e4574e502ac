#include "DnsRecords.h"

#include <QHostAddress>

QString dnsTypeLabel(QDnsLookup::Type type)
{
    switch (type) {
    case QDnsLookup::A: return QStringLiteral("A");
    case QDnsLookup::AAAA: return QStringLiteral("AAAA");
    case QDnsLookup::MX: return QStringLiteral("MX");
    case QDnsLookup::TXT: return QStringLiteral("TXT");
    case QDnsLookup::CNAME: return QStringLiteral("CNAME");
    case QDnsLookup::NS: return QStringLiteral("NS");
    case QDnsLookup::SRV: return QStringLiteral("SRV");
    case QDnsLookup::PTR: return QStringLiteral("PTR");
    default: return QStringLiteral("?");
    }
}

QStringList dnsRecordLines(const QDnsLookup &lookup)
{
    QStringList lines;
    const QDnsLookup::Type type = lookup.type();
    switch (type) {
    case QDnsLookup::A:
    case QDnsLookup::AAAA:
        for (const QDnsHostAddressRecord &record : lookup.hostAddressRecords())
            lines << QStringLiteral("%1  %2").arg(dnsTypeLabel(type), record.value().toString());
        break;
    case QDnsLookup::MX:
        for (const QDnsMailExchangeRecord &record : lookup.mailExchangeRecords())
            lines << QStringLiteral("MX  %1  приоритет %2")
                         .arg(record.exchange(), QString::number(record.preference()));
        break;
    case QDnsLookup::TXT:
        // The strings of one record stay separate lines; bad UTF-8 shows as U+FFFD.
        for (const QDnsTextRecord &record : lookup.textRecords())
            for (const QByteArray &value : record.values())
                lines << QStringLiteral("TXT  %1").arg(QString::fromUtf8(value));
        break;
    case QDnsLookup::CNAME:
        for (const QDnsDomainNameRecord &record : lookup.canonicalNameRecords())
            lines << QStringLiteral("CNAME  %1").arg(record.value());
        break;
    case QDnsLookup::NS:
        for (const QDnsDomainNameRecord &record : lookup.nameServerRecords())
            lines << QStringLiteral("NS  %1").arg(record.value());
        break;
    case QDnsLookup::SRV:
        for (const QDnsServiceRecord &record : lookup.serviceRecords())
            lines << QStringLiteral("SRV  %1:%2  приоритет %3, вес %4")
                         .arg(record.target(), QString::number(record.port()),
                              QString::number(record.priority()), QString::number(record.weight()));
        break;
    case QDnsLookup::PTR:
        for (const QDnsDomainNameRecord &record : lookup.pointerRecords())
            lines << QStringLiteral("PTR  %1").arg(record.value());
        break;
    default:
        lines << QStringLiteral("Записей нет.");
        break;
    }
    return lines;
}
