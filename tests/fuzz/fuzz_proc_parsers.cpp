#include "CpuLoad.h"
#include "FuzzCheck.h"
#include "MemoryUsage.h"
#include "PlatformLinuxParsers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool isTrimmed(const std::string &text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    return text.empty()
        || (blanks.find(text.front()) == std::string_view::npos
            && blanks.find(text.back()) == std::string_view::npos);
}

void checkLoad(const platform::CpuTimes &previous, const platform::CpuTimes &current)
{
    const CpuLoad load = computeCpuLoad(previous, current);
    FUZZ_CHECK(!std::isnan(load.percent));
    FUZZ_CHECK(load.percent <= 100.0);
    FUZZ_CHECK(load.barValue >= 0 && load.barValue <= 100);
    if (previous.total >= current.total)
        FUZZ_CHECK(load == CpuLoad{});
}

} // namespace

// One text read as /proc/stat, /proc/meminfo and /proc/cpuinfo alike. A NUL
// byte splits it into two /proc/stat samples for the load between them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const platform::CpuTimes times = platform::parseProcStat(text);
    // Idle time is part of the total, so a sample never has more idle than total.
    FUZZ_CHECK(times.idle <= times.total);

    const std::size_t split = text.find('\0');
    if (split != std::string_view::npos) {
        const platform::CpuTimes first = platform::parseProcStat(text.substr(0, split));
        const platform::CpuTimes second = platform::parseProcStat(text.substr(split + 1));
        FUZZ_CHECK(first.idle <= first.total && second.idle <= second.total);
        checkLoad(first, second);
        checkLoad(second, first);
    }
    checkLoad(times, times);

    // Each processor's line by the same rules; loads between two samples
    // come one per processor of the later one.
    const std::vector<platform::CpuTimes> processors = platform::parseProcStatProcessors(text);
    for (const platform::CpuTimes &t : processors)
        FUZZ_CHECK(t.idle <= t.total);
    if (split != std::string_view::npos) {
        const std::vector<platform::CpuTimes> later = platform::parseProcStatProcessors(text.substr(split + 1));
        const std::vector<CpuLoad> loads = computeProcessorLoads(processors, later);
        FUZZ_CHECK(loads.size() == later.size());
        for (std::size_t i = 0; i < loads.size(); ++i) {
            FUZZ_CHECK(!std::isnan(loads[i].percent) && loads[i].percent <= 100.0);
            FUZZ_CHECK(loads[i].barValue >= 0 && loads[i].barValue <= 100);
            if (later.size() == processors.size())
                FUZZ_CHECK(loads[i] == computeCpuLoad(processors[i], later[i]));
        }
    }

    const platform::MemInfo memory = platform::parseMemInfo(text);
    if (memory.valid)
        FUZZ_CHECK(memory.totalPhys > 0);
    else
        FUZZ_CHECK(memory == platform::MemInfo{});
    const MemoryUsage usage = memoryUsage(memory);
    FUZZ_CHECK(usage.percent >= 0 && usage.percent <= 100);
    FUZZ_CHECK(usage.used <= memory.totalPhys);
    FUZZ_CHECK(usage.swapUsed <= memory.swapTotal);

    const std::string name = platform::parseCpuInfoName(text);
    FUZZ_CHECK(isTrimmed(name));
    FUZZ_CHECK(name.find('\n') == std::string::npos);
    return 0;
}
