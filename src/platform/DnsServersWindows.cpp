#include "DnsServers.h"

#include "AdapterListWindows.h"

#include <algorithm>

namespace platform {

// The servers of the adapters that are up, in the order Windows lists the
// adapters, which is the order it prefers them in.
std::vector<std::string> systemDnsServers()
{
    const std::vector<unsigned char> list = adapterList(GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST
                                                        | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_FRIENDLY_NAME);
    std::vector<std::string> servers;
    for (const auto *adapter = firstAdapter(list); adapter; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp)
            continue;
        for (const auto *server = adapter->FirstDnsServerAddress; server; server = server->Next) {
            const std::string text = addressText(server->Address);
            if (!text.empty() && std::find(servers.begin(), servers.end(), text) == servers.end())
                servers.push_back(text);
        }
    }
    return servers;
}

} // namespace platform
