#pragma once

// Processor load from two samples of cumulative times. Plain C++ so the
// Windows readings can be checked against it without the application.

#include "Platform.h"

#include <vector>

struct CpuLoad
{
    double percent = 0.0; // shown as it is, neither rounded nor clamped
    int barValue = 0;     // rounded and kept within 0 … 100

    friend bool operator==(const CpuLoad &a, const CpuLoad &b)
    {
        return a.percent == b.percent && a.barValue == b.barValue;
    }
    friend bool operator!=(const CpuLoad &a, const CpuLoad &b) { return !(a == b); }
};

// Load between the previous and the current sample. A failed current sample
// (0, 0), a missing previous one (total 0) or no time passed gives 0 %.
[[nodiscard]] CpuLoad computeCpuLoad(const platform::CpuTimes &previous,
                                     const platform::CpuTimes &current);

// Load of each logical processor between two per-processor samples, by the
// same rule. One entry per processor of the current sample; when the number
// of processors changed (one went offline), none has a previous sample.
[[nodiscard]] std::vector<CpuLoad> computeProcessorLoads(const std::vector<platform::CpuTimes> &previous,
                                                         const std::vector<platform::CpuTimes> &current);
