#pragma once

// The running processes, one reading at a time: what the CPU and memory
// pages rank. Plain C++17, no Qt: the Windows side is built and tested on its own.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One process as read. Only the difference of two readings' cpuTime means
// anything, and only between readings of the same process: a pid the system
// has given to a new process comes with another startTime.
struct ProcessSample
{
    std::uint32_t pid = 0;
    // When the process started, in the system's own unit; compared, never shown.
    std::uint64_t startTime = 0;
    // The executable's name as the system keeps it: UTF-8 on Windows; on
    // Linux whatever bytes the process gave itself, not always UTF-8.
    std::string name;
    // Processor time used so far, user and kernel, in 100-nanosecond units.
    std::uint64_t cpuTime = 0;
    std::uint64_t residentBytes = 0;

    friend bool operator==(const ProcessSample &a, const ProcessSample &b)
    {
        return a.pid == b.pid && a.startTime == b.startTime && a.name == b.name && a.cpuTime == b.cpuTime
            && a.residentBytes == b.residentBytes;
    }
    friend bool operator!=(const ProcessSample &a, const ProcessSample &b) { return !(a == b); }
};

// Every process that could be read, and when: takenAt is a monotonic clock
// in 100-nanosecond units (0 only for a snapshot never taken).
struct ProcessSnapshot
{
    std::uint64_t takenAt = 0;
    std::vector<ProcessSample> processes;
};

// Processes that cannot be opened (another user's on Windows, one that
// ended while it was read) are left out without a word.
[[nodiscard]] ProcessSnapshot readProcesses();

// The monotonic clock of ProcessSnapshot::takenAt.
[[nodiscard]] std::uint64_t monotonicNow();

} // namespace platform
