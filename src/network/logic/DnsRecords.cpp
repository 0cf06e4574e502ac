#include "DnsRecords.h"

#include <QHostAddress>

namespace {

bool breaksTheLine(QChar c)
{
    const char16_t u = c.unicode();
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        // Marks and embeddings that reorder what follows them.
        return u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e)
            || (u >= 0x2066 && u <= 0x2069);
    }
}

} // namespace

QString dnsRecordText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!breaksTheLine(c)) {
            shown += c;
            continue;
        }
        for (const char byte : QString(c).toUtf8())
            shown += QStringLiteral("\\%1").arg(int(static_cast<unsigned char>(byte)), 3, 10, QLatin1Char('0'));
    }
    return shown;
}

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

QList<DnsRecordFields> dnsRecordFields(const QDnsLookup &lookup)
{
    QList<DnsRecordFields> records;
    const auto names = [&records](const QList<QDnsDomainNameRecord> &list) {
        for (const QDnsDomainNameRecord &record : list)
            records.append({record.value()});
    };
    switch (lookup.type()) {
    case QDnsLookup::A:
    case QDnsLookup::AAAA:
        for (const QDnsHostAddressRecord &record : lookup.hostAddressRecords())
            records.append({record.value().toString()});
        break;
    case QDnsLookup::MX:
        for (const QDnsMailExchangeRecord &record : lookup.mailExchangeRecords())
            records.append({record.exchange(), record.preference()});
        break;
    case QDnsLookup::TXT:
        for (const QDnsTextRecord &record : lookup.textRecords())
            records.append({QString(), 0, 0, 0, record.values()});
        break;
    case QDnsLookup::CNAME: names(lookup.canonicalNameRecords()); break;
    case QDnsLookup::NS: names(lookup.nameServerRecords()); break;
    case QDnsLookup::PTR: names(lookup.pointerRecords()); break;
    case QDnsLookup::SRV:
        for (const QDnsServiceRecord &record : lookup.serviceRecords())
            records.append({record.target(), record.priority(), record.weight(), record.port()});
        break;
    default:
        break;
    }
    return records;
}

QStringList dnsRecordLines(QDnsLookup::Type type, const QList<DnsRecordFields> &records)
{
    QStringList lines;
    for (const DnsRecordFields &record : records) {
        switch (type) {
        case QDnsLookup::A:
        case QDnsLookup::AAAA:
            lines << QStringLiteral("%1  %2").arg(dnsTypeLabel(type), dnsRecordText(record.value));
            break;
        case QDnsLookup::MX:
            lines << QStringLiteral("MX  %1  приоритет %2")
                         .arg(dnsRecordText(record.value), QString::number(record.preference));
            break;
        case QDnsLookup::TXT:
            // The strings of one record stay separate lines; bad UTF-8 shows as U+FFFD.
            for (const QByteArray &text : record.texts)
                lines << QStringLiteral("TXT  %1").arg(dnsRecordText(QString::fromUtf8(text)));
            break;
        case QDnsLookup::CNAME:
        case QDnsLookup::NS:
        case QDnsLookup::PTR:
            lines << QStringLiteral("%1  %2").arg(dnsTypeLabel(type), dnsRecordText(record.value));
            break;
        case QDnsLookup::SRV:
            lines << QStringLiteral("SRV  %1:%2  приоритет %3, вес %4")
                         .arg(dnsRecordText(record.value), QString::number(record.port),
                              QString::number(record.preference),
                              QString::number(record.weight));
            break;
        default:
            break;
        }
    }
    const bool listed = type == QDnsLookup::A || type == QDnsLookup::AAAA || type == QDnsLookup::MX
        || type == QDnsLookup::TXT || type == QDnsLookup::CNAME || type == QDnsLookup::NS
        || type == QDnsLookup::SRV || type == QDnsLookup::PTR;
    if (!listed)
        lines << QStringLiteral("Записей нет.");
    return lines;
}

QStringList dnsRecordLines(const QDnsLookup &lookup)
{
    return dnsRecordLines(lookup.type(), dnsRecordFields(lookup));
}
