#pragma once

// Parsers of the /proc files behind the Linux readings. They take the file's
// text, so tests feed captured files of other machines.

#include "Platform.h"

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

// One process's /proc/<pid>/stat.
struct ProcPidStat
{
    std::string name;              // comm: raw bytes, may hold spaces and ')'
    std::uint64_t cpuTicks = 0;    // utime + stime, in clock ticks
    std::uint64_t startTicks = 0;  // starttime: clock ticks after boot
    // rss: the count statm gives as resident, so one file per process will do.
    std::uint64_t residentPages = 0;
    bool valid = false;

    friend bool operator==(const ProcPidStat &a, const ProcPidStat &b)
    {
        return a.name == b.name && a.cpuTicks == b.cpuTicks && a.startTicks == b.startTicks
            && a.residentPages == b.residentPages && a.valid == b.valid;
    }
    friend bool operator!=(const ProcPidStat &a, const ProcPidStat &b) { return !(a == b); }
};

// Invalid (all empty) when the line is cut short or a needed field is no number.
[[nodiscard]] ProcPidStat parseProcPidStat(std::string_view text);
// Clock ticks (sysconf(_SC_CLK_TCK) a second) in 100-nanosecond units; 0 for
// a rate that is no rate.
[[nodiscard]] std::uint64_t ticksToHundredNanoseconds(std::uint64_t ticks, long ticksPerSecond);

} // namespace platform
