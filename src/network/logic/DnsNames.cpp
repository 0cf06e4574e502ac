#include "DnsNames.h"

#include "HostInput.h"

#include <QHostAddress>
#include <QStringList>

bool parseServerAddress(const QString &text, QHostAddress *address)
{
    // A zone index ("fe80::1%eth0") names a link, not part of the address;
    // Qt would read "127.1", "010.0.0.1" and "0x7f.0.0.1" as other addresses.
    const DottedForm form = dottedForm(text);
    QHostAddress parsed;
    if (text.contains(QLatin1Char('%')) || (form != DottedForm::Name && form != DottedForm::Plain)
        || !parsed.setAddress(text))
        return false;
    if (parsed.protocol() == QAbstractSocket::IPv4Protocol && form != DottedForm::Plain)
        return false;
    if (address)
        *address = parsed;
    return true;
}

QString reverseLookupName(const QString &text)
{
    QHostAddress address;
    if (!parseServerAddress(text, &address))
        return {};

    QStringList labels;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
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
