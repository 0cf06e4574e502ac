#include "DnsServers.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <algorithm>

namespace platform {

namespace {

// Windows gives an adapter without servers of its own the site-local
// addresses fec0:0:0:ffff::1 to 3, which nothing answers any more.
bool isSiteLocalDefault(const sockaddr_in6 &a)
{
    static const unsigned char prefix[8] = {0xfe, 0xc0, 0, 0, 0, 0, 0xff, 0xff};
    return std::equal(prefix, prefix + 8, a.sin6_addr.s6_addr);
}

std::string addressText(const SOCKET_ADDRESS &address)
{
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr *sa = address.lpSockaddr;
    if (sa->sa_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(sa);
        if (inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text))
            return text;
    } else if (sa->sa_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(sa);
        if (!isSiteLocalDefault(*v6) && inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text))
            return text;
    }
    return {};
}

} // namespace

// The servers of the adapters that are up, in the order Windows lists the
// adapters, which is the order it prefers them in.
std::vector<std::string> systemDnsServers()
{
    const ULONG flags = GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST
        | GAA_FLAG_SKIP_FRIENDLY_NAME;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_UNSPEC, flags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES *>(buffer.data()), &size);
    }
    std::vector<std::string> servers;
    if (result != NO_ERROR)
        return servers;
    for (auto *adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES *>(buffer.data()); adapter;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp)
            continue;
        for (auto *server = adapter->FirstDnsServerAddress; server; server = server->Next) {
            const std::string text = addressText(server->Address);
            if (!text.empty() && std::find(servers.begin(), servers.end(), text) == servers.end())
                servers.push_back(text);
        }
    }
    return servers;
}

} // namespace platform
