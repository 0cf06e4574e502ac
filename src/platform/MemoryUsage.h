#pragma once

// What the memory page derives from one reading. Plain C++ so the Windows
// readings can be checked against it without the application.

#include "Platform.h"

#include <cstdint>

struct MemoryUsage
{
    std::uint64_t used = 0;     // physical memory in use, bytes
    int percent = 0;            // of physical memory, truncated, within 0 … 100
    std::uint64_t swapUsed = 0; // bytes

    friend bool operator==(const MemoryUsage &a, const MemoryUsage &b)
    {
        return a.used == b.used && a.percent == b.percent && a.swapUsed == b.swapUsed;
    }
    friend bool operator!=(const MemoryUsage &a, const MemoryUsage &b) { return !(a == b); }
};

[[nodiscard]] MemoryUsage memoryUsage(const platform::MemInfo &info);
