#pragma once

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QString>

// Empty when the process sees only loopback interfaces and its resolver names
// only loopback servers, as inside run-with-test-dns.sh; otherwise why not.
// Tests that resolve names refuse to run anywhere else, so none of their
// packets can leave the machine.
inline QString networkIsolationProblem()
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (!(iface.flags() & QNetworkInterface::IsLoopBack))
            return QStringLiteral("interface %1 is not loopback; run through run-with-test-dns.sh")
                .arg(iface.name());
    }

    QFile resolvConf(QStringLiteral("/etc/resolv.conf"));
    if (!resolvConf.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("cannot read /etc/resolv.conf");
    int servers = 0;
    while (!resolvConf.atEnd()) {
        const QString line = QString::fromUtf8(resolvConf.readLine()).simplified();
        if (!line.startsWith(QLatin1String("nameserver ")))
            continue;
        const QString server = line.section(QLatin1Char(' '), 1, 1);
        if (!QHostAddress(server).isLoopback())
            return QStringLiteral("name server %1 is not loopback").arg(server);
        ++servers;
    }
    return servers > 0 ? QString() : QStringLiteral("/etc/resolv.conf names no server");
}
