#pragma once

#include <QDnsLookup>
#include <QStringList>

// The label of a record type as the DNS page shows it ("A", "MX", ...).
[[nodiscard]] QString dnsTypeLabel(QDnsLookup::Type type);

// The lines the DNS page writes for a finished lookup's records of its own
// type, one per record (one per string of a TXT record), in the order the
// lookup delivers them; "Записей нет." for a type the page has no list for.
[[nodiscard]] QStringList dnsRecordLines(const QDnsLookup &lookup);
