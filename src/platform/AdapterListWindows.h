#pragma once

// Windows only: the adapter list both the DNS servers and the adapters read.

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <string>
#include <vector>

namespace platform {

// GetAdaptersAddresses(AF_UNSPEC, flags) into a buffer that holds the first
// IP_ADAPTER_ADDRESSES; empty when the system could not list them.
[[nodiscard]] std::vector<unsigned char> adapterList(ULONG flags);

// The first adapter of a list adapterList() filled; null for an empty one.
[[nodiscard]] inline const IP_ADAPTER_ADDRESSES *firstAdapter(const std::vector<unsigned char> &list)
{
    return list.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_ADDRESSES *>(list.data());
}

// An IPv4 or IPv6 address as text, without a zone; empty for any other kind
// and for the site-local fec0:0:0:ffff::1 to 3 Windows gives an adapter
// without DNS servers of its own, which nothing answers any more.
[[nodiscard]] std::string addressText(const SOCKET_ADDRESS &address);

} // namespace platform
