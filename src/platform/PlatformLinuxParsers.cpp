#include "PlatformLinuxParsers.h"

#include "PlatformText.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

namespace {

// Calls f(line) for every line of text, without the line feed.
template<typename F>
void forEachLine(std::string_view text, F f)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        f(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Cuts the next blank-separated field off the front of text.
std::string_view nextField(std::string_view &text)
{
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    const std::string_view field = text.substr(begin, end - begin);
    text.remove_prefix(end);
    return field;
}

std::optional<std::uint64_t> toNumber(std::string_view field)
{
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || ptr != field.data() + field.size())
        return std::nullopt;
    return value;
}

// Splits "Key: value" at the first colon; both parts trimmed.
bool splitKeyValue(std::string_view line, std::string &key, std::string &value)
{
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    key = trimmedText(line.substr(0, colon));
    value = trimmedText(line.substr(colon + 1));
    return true;
}

// The time columns of a "cpu" or "cpuN" line after its name; nothing when broken.
std::optional<CpuTimes> parseCpuColumns(std::string_view line)
{
    // user nice system idle iowait irq softirq steal; kernels before 2.6
    // give only the first four, later ones append guest times that are
    // already counted in user and nice.
    std::array<std::uint64_t, 8> fields{};
    std::size_t count = 0;
    for (; count < fields.size(); ++count) {
        const auto number = toNumber(nextField(line));
        if (!number)
            break;
        fields[count] = *number;
    }
    if (count < 4)
        return std::nullopt;
    CpuTimes times;
    for (const std::uint64_t f : fields) {
        // Columns that add up beyond 64 bits are no real tick counts, and a
        // wrapped total would hold less than its own idle part.
        if (f > std::numeric_limits<std::uint64_t>::max() - times.total)
            return std::nullopt;
        times.total += f;
    }
    // The kernel counts time waiting for I/O apart from idle time; for the
    // load both are time the processor had nothing to run.
    times.idle = fields[3] + fields[4];
    return times;
}

std::optional<std::uint64_t> toHexNumber(std::string_view field)
{
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    if (field.empty() || ec != std::errc() || ptr != field.data() + field.size())
        return std::nullopt;
    return value;
}

// The route flags both route files share (RTF_UP, RTF_GATEWAY, RTF_REJECT).
constexpr std::uint64_t kRouteUp = 0x1;
constexpr std::uint64_t kRouteGateway = 0x2;
constexpr std::uint64_t kRouteReject = 0x200;

bool isGatewayRoute(std::uint64_t flags)
{
    return (flags & kRouteUp) && (flags & kRouteGateway) && !(flags & kRouteReject);
}

void addOnce(std::vector<InterfaceGateway> &gateways, InterfaceGateway found)
{
    if (std::find(gateways.begin(), gateways.end(), found) == gateways.end())
        gateways.push_back(std::move(found));
}

// 32 hex digits of an IPv6 address as /proc/net/ipv6_route writes it, in order.
std::optional<std::array<unsigned char, 16>> ipv6Bytes(std::string_view hex)
{
    std::array<unsigned char, 16> bytes{};
    if (hex.size() != 32)
        return std::nullopt;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = toHexNumber(hex.substr(2 * i, 2));
        if (!byte)
            return std::nullopt;
        bytes[i] = static_cast<unsigned char>(*byte);
    }
    return bytes;
}

} // namespace

CpuTimes parseProcStat(std::string_view text)
{
    std::optional<CpuTimes> result;
    forEachLine(text, [&](std::string_view line) {
        if (!result && nextField(line) == "cpu")
            result = parseCpuColumns(line).value_or(CpuTimes{});
    });
    return result.value_or(CpuTimes{});
}

std::vector<CpuTimes> parseProcStatProcessors(std::string_view text)
{
    std::vector<CpuTimes> processors;
    bool broken = false;
    forEachLine(text, [&](std::string_view line) {
        const std::string_view name = nextField(line);
        if (broken || name.size() < 4 || name.substr(0, 3) != "cpu" || !toNumber(name.substr(3)))
            return;
        const std::optional<CpuTimes> times = parseCpuColumns(line);
        broken = !times;
        if (times)
            processors.push_back(*times);
    });
    if (broken)
        processors.clear();
    return processors;
}

MemInfo parseMemInfo(std::string_view text)
{
    std::optional<std::uint64_t> memTotal, memAvailable, memFree, buffers, cached, swapTotal, swapFree;
    forEachLine(text, [&](std::string_view line) {
        std::string key, value;
        if (!splitKeyValue(line, key, value))
            return;
        std::string_view rest = value;
        const auto kib = toNumber(nextField(rest));
        if (!kib || *kib > std::numeric_limits<std::uint64_t>::max() / 1024)
            return;
        const std::uint64_t bytes = *kib * 1024;
        auto take = [&](const char *name, std::optional<std::uint64_t> &slot) {
            if (key == name && !slot)
                slot = bytes;
        };
        take("MemTotal", memTotal);
        take("MemAvailable", memAvailable);
        take("MemFree", memFree);
        take("Buffers", buffers);
        take("Cached", cached);
        take("SwapTotal", swapTotal);
        take("SwapFree", swapFree);
    });

    MemInfo info;
    if (!memTotal || *memTotal == 0)
        return info;
    info.totalPhys = *memTotal;
    // Kernels before 3.14 do not estimate available memory; free memory plus
    // the page cache and buffers is the usual stand-in.
    info.availPhys = memAvailable ? *memAvailable
                                  : memFree.value_or(0) + buffers.value_or(0) + cached.value_or(0);
    info.swapTotal = swapTotal.value_or(0);
    info.swapFree = swapFree.value_or(0);
    info.valid = true;
    return info;
}

std::string parseCpuInfoName(std::string_view text)
{
    // x86 and recent ARM kernels say "model name"; older ARM kernels name the
    // board under "Hardware" or the core under "Processor"; MIPS says "cpu model".
    // Keys are case-sensitive: "processor" (lower case) is the index of a core.
    constexpr std::array<const char *, 4> keys = {"model name", "Hardware", "Processor", "cpu model"};
    std::array<std::string, 4> found;
    forEachLine(text, [&](std::string_view line) {
        std::string key, value;
        if (!splitKeyValue(line, key, value) || value.empty())
            return;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (key == keys[i] && found[i].empty())
                found[i] = value;
        }
    });
    for (const std::string &name : found) {
        if (!name.empty())
            return name;
    }
    return {};
}

std::vector<InterfaceGateway> parseIpv4DefaultGateways(std::string_view text)
{
    std::vector<InterfaceGateway> gateways;
    forEachLine(text, [&](std::string_view line) {
        const std::string_view name = nextField(line);
        const auto destination = toHexNumber(nextField(line));
        const auto gateway = toHexNumber(nextField(line));
        const auto flags = toHexNumber(nextField(line));
        for (int skipped = 0; skipped < 3; ++skipped) // RefCnt, Use, Metric
            nextField(line);
        const auto mask = toHexNumber(nextField(line));
        if (name.empty() || !destination || !gateway || !flags || !mask || *destination != 0 || *mask != 0
            || *gateway == 0 || *gateway > 0xffffffffu || !isGatewayRoute(*flags))
            return;
        const std::uint64_t g = *gateway;
        const std::string address = std::to_string(g & 0xff) + '.' + std::to_string((g >> 8) & 0xff) + '.'
            + std::to_string((g >> 16) & 0xff) + '.' + std::to_string((g >> 24) & 0xff);
        addOnce(gateways, {std::string(name), address});
    });
    return gateways;
}

std::vector<InterfaceGateway> parseIpv6DefaultGateways(std::string_view text)
{
    std::vector<InterfaceGateway> gateways;
    forEachLine(text, [&](std::string_view line) {
        nextField(line); // destination: ::/0 has a prefix length of 0, whatever its digits
        const auto destinationLength = toHexNumber(nextField(line));
        nextField(line); // source
        nextField(line); // its length
        const auto nextHop = ipv6Bytes(nextField(line));
        for (int skipped = 0; skipped < 3; ++skipped) // metric, references, use
            nextField(line);
        const auto flags = toHexNumber(nextField(line));
        const std::string_view name = nextField(line);
        if (!destinationLength || *destinationLength != 0 || !nextHop || !flags || !isGatewayRoute(*flags)
            || name.empty())
            return;
        if (std::all_of(nextHop->begin(), nextHop->end(), [](unsigned char b) { return b == 0; }))
            return;
        char address[INET6_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET6, nextHop->data(), address, sizeof address))
            addOnce(gateways, {std::string(name), address});
    });
    return gateways;
}

std::vector<InterfaceCounters> parseNetDev(std::string_view text)
{
    std::vector<InterfaceCounters> counters;
    forEachLine(text, [&](std::string_view line) {
        const auto colon = line.find(':');
        // The two heading lines have "|" where an interface has its colon.
        if (colon == std::string_view::npos || line.substr(0, colon).find('|') != std::string_view::npos)
            return;
        const std::string name = trimmedText(line.substr(0, colon));
        line.remove_prefix(colon + 1);
        // bytes packets errs drop fifo frame compressed multicast, then the same sent
        std::array<std::uint64_t, 9> fields{};
        for (std::uint64_t &field : fields) {
            const auto number = toNumber(nextField(line));
            if (!number)
                return;
            field = *number;
        }
        if (!name.empty())
            counters.push_back({name, fields[0], fields[8]});
    });
    return counters;
}

std::uint64_t parseLinkSpeed(std::string_view text)
{
    const auto megabits = toNumber(trimmedText(text));
    if (!megabits || *megabits > std::numeric_limits<std::uint64_t>::max() / 1000000)
        return 0;
    return *megabits * 1000000;
}

int maskPrefixLength(const unsigned char *mask, std::size_t bytes)
{
    int length = 0;
    bool ended = false;
    for (std::size_t i = 0; i < bytes; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool one = (mask[i] >> bit) & 1;
            if (one && ended)
                return -1;
            ended = ended || !one;
            length += one ? 1 : 0;
        }
    }
    return length;
}

} // namespace platform
