#pragma once

// Parsers of the /proc files behind the Linux readings. They take the file's
// text, so tests feed captured files of other machines.

#include "Platform.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The aggregate "cpu" line of /proc/stat; (0, 0) when it is missing or broken.
[[nodiscard]] CpuTimes parseProcStat(std::string_view text);
// The "cpuN" lines of /proc/stat in file order (offline processors have no
// line); empty when there are none or any of them is broken.
[[nodiscard]] std::vector<CpuTimes> parseProcStatProcessors(std::string_view text);
// /proc/meminfo in bytes; all zero and invalid without a non-zero MemTotal.
[[nodiscard]] MemInfo parseMemInfo(std::string_view text);
// The processor's name in /proc/cpuinfo, trimmed; empty when the file names none.
[[nodiscard]] std::string parseCpuInfoName(std::string_view text);

// The whole of a file under /proc or /sys; empty when it cannot be read.
[[nodiscard]] std::string readWholeFile(const char *path);

// A default route's gateway and the interface it leaves by.
struct InterfaceGateway
{
    std::string interfaceName;
    std::string gateway; // address text

    bool operator==(const InterfaceGateway &other) const
    {
        return interfaceName == other.interfaceName && gateway == other.gateway;
    }
};

// The default routes of /proc/net/route that go through a gateway, in file
// order. The file writes each address as the hex of its in-memory word,
// which on the little-endian machines this runs on puts the last byte first.
[[nodiscard]] std::vector<InterfaceGateway> parseIpv4DefaultGateways(std::string_view text);
// The same for /proc/net/ipv6_route (::/0 through a next hop).
[[nodiscard]] std::vector<InterfaceGateway> parseIpv6DefaultGateways(std::string_view text);

// An interface's byte counters in /proc/net/dev.
struct InterfaceCounters
{
    std::string interfaceName;
    std::uint64_t receivedBytes = 0;
    std::uint64_t sentBytes = 0;

    bool operator==(const InterfaceCounters &other) const
    {
        return interfaceName == other.interfaceName && receivedBytes == other.receivedBytes
            && sentBytes == other.sentBytes;
    }
};

// Every interface line of /proc/net/dev, broken lines left out.
[[nodiscard]] std::vector<InterfaceCounters> parseNetDev(std::string_view text);

// /sys/class/net/<if>/speed (megabits per second) in bits per second; 0 when
// the file is empty or says -1, as it does for a link without a known speed.
[[nodiscard]] std::uint64_t parseLinkSpeed(std::string_view text);

// The number of leading one bits of a network mask; -1 when the ones are not
// contiguous, which no interface's mask is.
[[nodiscard]] int maskPrefixLength(const unsigned char *mask, std::size_t bytes);

} // namespace platform
