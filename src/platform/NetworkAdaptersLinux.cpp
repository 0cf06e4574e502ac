#include "NetworkAdapters.h"

#include "DnsServers.h"
#include "PlatformLinuxParsers.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace platform {

namespace {

NetworkAdapter &adapterNamed(std::vector<NetworkAdapter> &adapters, const std::string &name)
{
    const auto found = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const NetworkAdapter &a) { return a.name == name; });
    if (found != adapters.end())
        return *found;
    adapters.push_back({});
    adapters.back().name = name;
    return adapters.back();
}

void addAddress(NetworkAdapter &adapter, const ifaddrs &entry)
{
    char text[INET6_ADDRSTRLEN] = {};
    const int family = entry.ifa_addr->sa_family;
    if (family == AF_INET) {
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry.ifa_addr);
        const auto *mask = reinterpret_cast<const sockaddr_in *>(entry.ifa_netmask);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) {
            const int prefix = mask ? maskPrefixLength(reinterpret_cast<const unsigned char *>(&mask->sin_addr), 4) : 32;
            adapter.ipv4.push_back({text, prefix});
        }
    } else if (family == AF_INET6) {
        const auto *address = reinterpret_cast<const sockaddr_in6 *>(entry.ifa_addr);
        const auto *mask = reinterpret_cast<const sockaddr_in6 *>(entry.ifa_netmask);
        if (inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text))
            adapter.ipv6.push_back({text, mask ? maskPrefixLength(mask->sin6_addr.s6_addr, 16) : 128});
    } else if (family == AF_PACKET) {
        const auto *link = reinterpret_cast<const sockaddr_ll *>(entry.ifa_addr);
        const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
        adapter.mac.assign(link->sll_addr, link->sll_addr + length);
    }
}

} // namespace

std::optional<std::vector<NetworkAdapter>> readNetworkAdapters()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<NetworkAdapter> adapters;
    // Each interface comes first as its link (AF_PACKET), in index order,
    // then with each of its addresses.
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (entry->ifa_flags & IFF_LOOPBACK)
            continue;
        // An IPv4 address with a label ("eth0:1") belongs to its interface;
        // an interface's own name never holds a colon.
        std::string name = entry->ifa_name;
        name = name.substr(0, name.find(':'));
        NetworkAdapter &adapter = adapterNamed(adapters, name);
        // The kernel sets "running" when the link is operationally up.
        adapter.up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        if (entry->ifa_addr)
            addAddress(adapter, *entry);
    }
    freeifaddrs(list);

    // /proc/net belongs to the reader's network namespace, as getifaddrs does.
    std::vector<InterfaceGateway> gateways = parseIpv4DefaultGateways(readWholeFile("/proc/net/route"));
    const std::vector<InterfaceGateway> ipv6Gateways = parseIpv6DefaultGateways(readWholeFile("/proc/net/ipv6_route"));
    gateways.insert(gateways.end(), ipv6Gateways.begin(), ipv6Gateways.end());
    const std::vector<InterfaceCounters> counters = parseNetDev(readWholeFile("/proc/net/dev"));
    // The resolver's servers are the whole system's; queries leave by the
    // adapters that carry a default route, so those list them.
    const std::vector<std::string> dns = systemDnsServers();
    for (NetworkAdapter &adapter : adapters) {
        for (const InterfaceGateway &g : gateways) {
            if (g.interfaceName == adapter.name)
                adapter.gateways.push_back(g.gateway);
        }
        for (const InterfaceCounters &c : counters) {
            if (c.interfaceName == adapter.name) {
                adapter.countersKnown = true;
                adapter.receivedBytes = c.receivedBytes;
                adapter.sentBytes = c.sentBytes;
            }
        }
        if (adapter.up)
            adapter.speedBitsPerSecond = parseLinkSpeed(readWholeFile(("/sys/class/net/" + adapter.name + "/speed").c_str()));
        if (adapter.up && !adapter.gateways.empty())
            adapter.dnsServers = dns;
    }
    return adapters;
}

} // namespace platform
