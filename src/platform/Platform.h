#pragma once

// The only place that talks to the operating system for system facts.
// Plain C++17, no Qt: the Windows side is built and tested on its own.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Cumulative processor times since boot; only differences of two samples
// mean anything. A failed sample is (0, 0).
struct CpuTimes
{
    std::uint64_t idle = 0;
    std::uint64_t total = 0;

    friend bool operator==(const CpuTimes &a, const CpuTimes &b)
    {
        return a.idle == b.idle && a.total == b.total;
    }
    friend bool operator!=(const CpuTimes &a, const CpuTimes &b) { return !(a == b); }
};

// One memory reading in bytes. An invalid reading is all zero.
struct MemInfo
{
    std::uint64_t totalPhys = 0;
    std::uint64_t availPhys = 0;
    std::uint64_t swapTotal = 0;
    std::uint64_t swapFree = 0;
    bool valid = false;

    friend bool operator==(const MemInfo &a, const MemInfo &b)
    {
        return a.totalPhys == b.totalPhys && a.availPhys == b.availPhys
            && a.swapTotal == b.swapTotal && a.swapFree == b.swapFree && a.valid == b.valid;
    }
    friend bool operator!=(const MemInfo &a, const MemInfo &b) { return !(a == b); }
};

[[nodiscard]] CpuTimes readCpuTimes();
// The same times for each logical processor, in the system's order; empty
// when the system does not tell or a processor's times cannot be read.
[[nodiscard]] std::vector<CpuTimes> readProcessorTimes();
[[nodiscard]] MemInfo readMemInfo();
// Trimmed processor model name, UTF-8; empty when the system does not tell.
[[nodiscard]] std::string processorName();
[[nodiscard]] int logicalProcessorCount();
[[nodiscard]] std::uint64_t millisecondsSinceBoot();
// Whether a mounted volume counts as a local drive on the disks page.
[[nodiscard]] bool isLocalVolume(const std::string &rootPath, const std::string &device,
                                 const std::string &fileSystemType);

} // namespace platform
