#include "PortList.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kHighestPort = 65535;
// A bad item is quoted in the message; a pasted page of text is not.
constexpr int kQuotedChars = 24;

struct Service
{
    quint16 port;
    const char *name;
};

// Sorted by port, for the binary search below.
constexpr std::array<Service, 40> kServices = {{
    {20, "FTP (данные)"},
    {21, "FTP"},
    {22, "SSH"},
    {23, "Telnet"},
    {25, "SMTP"},
    {53, "DNS"},
    {80, "HTTP"},
    {88, "Kerberos"},
    {110, "POP3"},
    {111, "RPC (portmap)"},
    {135, "RPC (Windows)"},
    {139, "NetBIOS"},
    {143, "IMAP"},
    {389, "LDAP"},
    {443, "HTTPS"},
    {445, "SMB"},
    {465, "SMTPS"},
    {514, "Syslog"},
    {587, "SMTP (отправка)"},
    {631, "IPP (печать)"},
    {636, "LDAPS"},
    {873, "rsync"},
    {993, "IMAPS"},
    {995, "POP3S"},
    {1433, "MS SQL"},
    {1521, "Oracle"},
    {1883, "MQTT"},
    {2049, "NFS"},
    {3306, "MySQL"},
    {3389, "RDP"},
    {5060, "SIP"},
    {5432, "PostgreSQL"},
    {5672, "AMQP"},
    {5900, "VNC"},
    {6379, "Redis"},
    {8080, "HTTP (альт.)"},
    {8443, "HTTPS (альт.)"},
    {9200, "Elasticsearch"},
    {11211, "Memcached"},
    {27017, "MongoDB"},
}};

constexpr bool sortedByPort()
{
    for (size_t i = 1; i < kServices.size(); ++i)
        if (kServices[i - 1].port >= kServices[i].port)
            return false;
    return true;
}
static_assert(sortedByPort(), "serviceName() searches the table by halves");

QString quoted(const QString &item)
{
    const QString shown = item.size() > kQuotedChars ? item.left(kQuotedChars - 1) + QStringLiteral("…") : item;
    return QStringLiteral("«%1»").arg(shown);
}

bool isAsciiNumber(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The port a run of digits names, or 0 when it lies outside 1 to 65535.
int portNumber(const QString &digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok && value >= 1 && value <= kHighestPort ? value : 0;
}

QString outOfRange(const QString &digits)
{
    return QStringLiteral("Порт %1 вне диапазона от 1 до 65535.").arg(quoted(digits));
}

} // namespace

namespace PortList {

Parsed parse(const QString &text)
{
    static const QRegularExpression dashes(QStringLiteral("\\s*[-\u2010\u2011\u2012\u2013\u2014\u2212]\\s*"));
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));

    QString joined = text;
    joined.replace(dashes, QStringLiteral("-"));
    const QStringList items = joined.split(separators, Qt::SkipEmptyParts);

    Parsed parsed;
    if (items.isEmpty()) {
        parsed.error = QStringLiteral("Укажите порты, например: 22, 80, 443, 8000-8010.");
        return parsed;
    }

    std::vector<bool> seen(kHighestPort + 1, false);
    for (const QString &item : items) {
        const QStringList ends = item.split(QLatin1Char('-'));
        if (ends.size() > 2 || !std::all_of(ends.begin(), ends.end(), isAsciiNumber)) {
            parsed.ports.clear();
            parsed.error = QStringLiteral("Непонятная запись %1: нужен номер порта или диапазон, например 8000-8010.")
                               .arg(quoted(item));
            return parsed;
        }
        const int first = portNumber(ends.front());
        const int last = portNumber(ends.back());
        if (first == 0 || last == 0) {
            parsed.ports.clear();
            parsed.error = outOfRange(first == 0 ? ends.front() : ends.back());
            return parsed;
        }
        if (first > last) {
            parsed.ports.clear();
            parsed.error = QStringLiteral("Диапазон %1 начинается с большего номера.").arg(quoted(item));
            return parsed;
        }
        for (int port = first; port <= last; ++port) {
            if (seen[static_cast<size_t>(port)])
                continue;
            seen[static_cast<size_t>(port)] = true;
            parsed.ports.append(static_cast<quint16>(port));
        }
    }
    if (parsed.ports.size() > kMaxPorts) {
        parsed.error = QStringLiteral("Слишком много портов: %1. За один раз можно проверить не больше %2.")
                           .arg(parsed.ports.size())
                           .arg(kMaxPorts);
        parsed.ports.clear();
    }
    return parsed;
}

QString serviceName(quint16 port)
{
    const auto found = std::lower_bound(kServices.begin(), kServices.end(), port,
                                        [](const Service &service, quint16 p) { return service.port < p; });
    if (found == kServices.end() || found->port != port)
        return QString();
    return QString::fromUtf8(found->name);
}

} // namespace PortList
