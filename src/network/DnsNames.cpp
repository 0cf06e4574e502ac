#include "DnsNames.h"

#include <QHostAddress>
#include <QStringList>

QString reverseLookupName(const QString &text)
{
    // A zone index ("fe80::1%eth0") names a link, not part of the address.
    QHostAddress address;
    if (text.contains(QLatin1Char('%')) || !address.setAddress(text))
        return {};

    QStringList labels;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        // Only the four-part dotted form: "127.1" is a name to the resolver.
        if (text.count(QLatin1Char('.')) != 3)
            return {};
        quint32 value = address.toIPv4Address();
        for (int i = 0; i < 4; ++i, value >>= 8)
            labels << QString::number(value & 0xffu);
        labels << QStringLiteral("in-addr") << QStringLiteral("arpa");
    } else {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        for (int i = 15; i >= 0; --i) {
            labels << QString::number(bytes[i] & 0x0f, 16);
            labels << QString::number(bytes[i] >> 4, 16);
        }
        labels << QStringLiteral("ip6") << QStringLiteral("arpa");
    }
    return labels.join(QLatin1Char('.'));
}
