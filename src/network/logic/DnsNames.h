#pragma once

#include <QString>

// The name a pointer (PTR) query asks for an IPv4 or IPv6 address:
// "10.0.0.127.in-addr.arpa" for 127.0.0.10, the reversed nibbles under
// "ip6.arpa" for IPv6. Empty when `text` is not an address, so that a name
// typed as such (a reverse name included) is asked as it is.
[[nodiscard]] QString reverseLookupName(const QString &text);

class QHostAddress;

// A DNS server typed by the user: an IPv4 address in its plain four-part
// dotted form (see dottedForm()) or an IPv6 address without a zone index. False for anything else,
// names included (the server is asked by address).
[[nodiscard]] bool parseServerAddress(const QString &text, QHostAddress *address);
