#pragma once

#include <QList>
#include <QString>

// A list of TCP ports as a person types it: "22, 80, 443, 8000-8010".
namespace PortList {

// More than this many ports in one list is refused rather than cut short.
constexpr int kMaxPorts = 1024;

struct Parsed
{
    QList<quint16> ports; // in the order typed, each once
    QString error;        // empty when the list was understood; names the bad item otherwise
};

// Items are separated by commas, semicolons or blanks; a range is two numbers
// joined by a hyphen or a dash, blanks around it allowed.
[[nodiscard]] Parsed parse(const QString &text);

// The service usually found on a port ("SSH" for 22), or an empty string.
[[nodiscard]] QString serviceName(quint16 port);

} // namespace PortList
