#include "MemoryUsage.h"

MemoryUsage memoryUsage(const platform::MemInfo &info)
{
    MemoryUsage usage;
    usage.used = info.availPhys < info.totalPhys ? info.totalPhys - info.availPhys : 0;
    if (info.totalPhys != 0) {
        // Truncated, never rounded up: 99.9 % in use reads 99 %.
        const double percent = static_cast<double>(usage.used) * 100.0 / static_cast<double>(info.totalPhys);
        usage.percent = percent <= 0.0 ? 0 : percent >= 100.0 ? 100 : static_cast<int>(percent);
    }
    usage.swapUsed = info.swapFree < info.swapTotal ? info.swapTotal - info.swapFree : 0;
    return usage;
}
