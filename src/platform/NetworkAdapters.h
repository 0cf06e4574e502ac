#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One address of an adapter with the length of its network prefix.
struct AdapterAddress
{
    std::string address; // "192.0.2.5", "2001:db8::5"; a link-local one without its zone
    int prefixLength = 0;

    bool operator==(const AdapterAddress &other) const
    {
        return address == other.address && prefixLength == other.prefixLength;
    }
};

// A network adapter as the system reports it. The loopback is never one.
struct NetworkAdapter
{
    std::string name; // UTF-8: the interface name on Linux, the connection's name on Windows
    bool up = false;  // connected: enabled and with a link
    std::vector<AdapterAddress> ipv4;
    std::vector<AdapterAddress> ipv6;
    std::vector<std::string> gateways;   // default gateways, IPv4 first
    std::vector<std::string> dnsServers; // in the order they are asked
    std::vector<unsigned char> mac;      // empty when the adapter has none
    std::uint64_t speedBitsPerSecond = 0; // 0 when unknown
    bool countersKnown = false;
    std::uint64_t receivedBytes = 0;
    std::uint64_t sentBytes = 0;
};

// The adapters in the system's order; nothing when the system cannot list
// them. May take tens of milliseconds: call it off the window's thread.
[[nodiscard]] std::optional<std::vector<NetworkAdapter>> readNetworkAdapters();

} // namespace platform
