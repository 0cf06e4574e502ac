#include "CpuLoad.h"

CpuLoad computeCpuLoad(const platform::CpuTimes &previous, const platform::CpuTimes &current)
{
    if (current.total == 0 || previous.total == 0 || previous.total >= current.total)
        return {};
    // The idle counter can step back on Linux (I/O wait is an estimate that the
    // kernel may lower); an unsigned difference would then wrap around to an
    // absurd negative load. Idle that went backwards means none of the time was idle.
    const std::uint64_t idleDelta = current.idle > previous.idle ? current.idle - previous.idle : 0;
    const std::uint64_t totalDelta = current.total - previous.total;

    CpuLoad load;
    load.percent = (1.0 - static_cast<double>(idleDelta) / static_cast<double>(totalDelta)) * 100.0;
    // Clamped before the conversion, which gives the same value as truncating
    // first and clamping after, without converting an out-of-range double.
    const double rounded = load.percent + 0.5;
    load.barValue = rounded <= 0.0 ? 0 : rounded >= 100.0 ? 100 : static_cast<int>(rounded);
    return load;
}

std::vector<CpuLoad> computeProcessorLoads(const std::vector<platform::CpuTimes> &previous,
                                           const std::vector<platform::CpuTimes> &current)
{
    std::vector<CpuLoad> loads(current.size());
    if (previous.size() != current.size())
        return loads;
    for (std::size_t i = 0; i < current.size(); ++i)
        loads[i] = computeCpuLoad(previous[i], current[i]);
    return loads;
}
