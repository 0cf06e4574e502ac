#pragma once

#include <string>
#include <vector>

namespace platform {

// The DNS servers the system's resolver asks, first the one it asks first, as
// address text ("192.0.2.53", "2001:db8::53"); empty when none is configured.
[[nodiscard]] std::vector<std::string> systemDnsServers();

// The servers a resolv.conf names on its "nameserver" lines, in order.
[[nodiscard]] std::vector<std::string> resolvConfServers(const std::string &text);

} // namespace platform
