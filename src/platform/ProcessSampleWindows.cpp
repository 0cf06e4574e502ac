#include "ProcessSample.h"

#include "WideName.h"

#include <windows.h>
// GetProcessMemoryInfo from kernel32 (K32…), so that psapi.dll need not be linked.
#define PSAPI_VERSION 2
#include <psapi.h>
#include <tlhelp32.h>

#include <cwchar>

namespace platform {

namespace {

std::uint64_t toUInt64(const FILETIME &time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The times and resident size of one process; false when it cannot be
// opened (the idle process, protected ones, another user's) or has ended.
bool readOne(DWORD pid, ProcessSample &sample)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return false;
    FILETIME created{}, exited{}, kernel{}, user{};
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const bool read = GetProcessTimes(process, &created, &exited, &kernel, &user)
                   && GetProcessMemoryInfo(process, &memory, sizeof memory);
    CloseHandle(process);
    if (!read)
        return false;
    sample.startTime = toUInt64(created);
    sample.cpuTime = toUInt64(kernel) + toUInt64(user);
    sample.residentBytes = memory.WorkingSetSize;
    return true;
}

} // namespace

ProcessSnapshot readProcesses()
{
    ProcessSnapshot snapshot;
    snapshot.takenAt = monotonicNow();
    HANDLE list = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (list == INVALID_HANDLE_VALUE)
        return snapshot;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(list, &entry); more; more = Process32NextW(list, &entry)) {
        ProcessSample sample;
        sample.pid = entry.th32ProcessID;
        if (!readOne(entry.th32ProcessID, sample))
            continue;
        sample.name = narrowed(entry.szExeFile, wcsnlen(entry.szExeFile, MAX_PATH));
        snapshot.processes.push_back(std::move(sample));
    }
    CloseHandle(list);
    return snapshot;
}

} // namespace platform
