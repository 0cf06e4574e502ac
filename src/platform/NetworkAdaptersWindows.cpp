#include "NetworkAdapters.h"

#include "AdapterListWindows.h"
#include "WideName.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// A link speed Windows does not know reads as all ones.
std::uint64_t knownSpeed(ULONG64 bitsPerSecond)
{
    return bitsPerSecond == std::numeric_limits<ULONG64>::max() ? 0 : bitsPerSecond;
}

void addOnce(std::vector<std::string> &list, const std::string &text)
{
    if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(text);
}

NetworkAdapter adapterOf(const IP_ADAPTER_ADDRESSES &entry)
{
    NetworkAdapter adapter;
    adapter.name = narrowed(entry.FriendlyName);
    adapter.up = entry.OperStatus == IfOperStatusUp;
    for (const auto *unicast = entry.FirstUnicastAddress; unicast; unicast = unicast->Next) {
        const std::string text = addressText(unicast->Address);
        if (text.empty())
            continue;
        const AdapterAddress address{text, unicast->OnLinkPrefixLength};
        (unicast->Address.lpSockaddr->sa_family == AF_INET ? adapter.ipv4 : adapter.ipv6).push_back(address);
    }
    std::vector<std::string> ipv6Gateways;
    for (const auto *gateway = entry.FirstGatewayAddress; gateway; gateway = gateway->Next) {
        const bool v4 = gateway->Address.lpSockaddr && gateway->Address.lpSockaddr->sa_family == AF_INET;
        addOnce(v4 ? adapter.gateways : ipv6Gateways, addressText(gateway->Address));
    }
    for (const std::string &gateway : ipv6Gateways)
        addOnce(adapter.gateways, gateway);
    for (const auto *server = entry.FirstDnsServerAddress; server; server = server->Next)
        addOnce(adapter.dnsServers, addressText(server->Address));
    const ULONG macLength = std::min<ULONG>(entry.PhysicalAddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
    adapter.mac.assign(entry.PhysicalAddress, entry.PhysicalAddress + macLength);
    // Sending and receiving speeds differ on some wireless links: the faster is the link's.
    adapter.speedBitsPerSecond = std::max(knownSpeed(entry.TransmitLinkSpeed), knownSpeed(entry.ReceiveLinkSpeed));

    MIB_IF_ROW2 row = {};
    row.InterfaceLuid = entry.Luid;
    if (GetIfEntry2(&row) == NO_ERROR) {
        adapter.countersKnown = true;
        adapter.receivedBytes = row.InOctets;
        adapter.sentBytes = row.OutOctets;
    }
    return adapter;
}

} // namespace

std::optional<std::vector<NetworkAdapter>> readNetworkAdapters()
{
    const std::vector<unsigned char> list
        = adapterList(GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST);
    if (list.empty())
        return std::nullopt;
    std::vector<NetworkAdapter> adapters;
    for (const auto *entry = firstAdapter(list); entry; entry = entry->Next) {
        if (entry->IfType != IF_TYPE_SOFTWARE_LOOPBACK)
            adapters.push_back(adapterOf(*entry));
    }
    return adapters;
}

} // namespace platform
