#include "Platform.h"

#include "MemoryStatus.h"
#include "PlatformText.h"
#include "WideName.h"

#include <vector>
#include <windows.h>

namespace platform {

namespace {

std::uint64_t toUInt64(const FILETIME &time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// One processor's entry of NtQuerySystemInformation's processor performance
// class (8), laid out as ntdll writes it; the last three fields are not used.
struct ProcessorPerformance
{
    LARGE_INTEGER idleTime;
    LARGE_INTEGER kernelTime;
    LARGE_INTEGER userTime;
    LARGE_INTEGER dpcTime;
    LARGE_INTEGER interruptTime;
    ULONG interruptCount;
};

constexpr ULONG kProcessorPerformanceClass = 8;

using QuerySystemInformation = LONG(WINAPI *)(ULONG, PVOID, ULONG, PULONG);

// ntdll's entry has no import library in every toolchain, so it is looked up
// once at run time; null when the system has none.
QuerySystemInformation querySystemInformation()
{
    static const QuerySystemInformation query = [] {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        FARPROC proc = ntdll ? GetProcAddress(ntdll, "NtQuerySystemInformation") : nullptr;
        // Through a function type without arguments, which casts to any other.
        return reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void (*)()>(proc));
    }();
    return query;
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

// Kernel time already contains idle time, so kernel plus user is all of it.
CpuTimes readCpuTimes()
{
    FILETIME idle{}, kernel{}, user{};
    if (!GetSystemTimes(&idle, &kernel, &user))
        return {};
    return {toUInt64(idle), toUInt64(kernel) + toUInt64(user)};
}

std::vector<CpuTimes> readProcessorTimes()
{
    const QuerySystemInformation query = querySystemInformation();
    if (!query)
        return {};
    // One processor group holds at most 64 processors; room for four groups.
    std::vector<ProcessorPerformance> entries(256);
    ULONG written = 0;
    const LONG status = query(kProcessorPerformanceClass, entries.data(),
                              static_cast<ULONG>(entries.size() * sizeof(ProcessorPerformance)), &written);
    if (status < 0)
        return {};
    entries.resize(written / sizeof(ProcessorPerformance));

    std::vector<CpuTimes> processors;
    processors.reserve(entries.size());
    for (const ProcessorPerformance &entry : entries) {
        // As with the whole processor: kernel time includes the idle time.
        const auto idle = static_cast<std::uint64_t>(entry.idleTime.QuadPart);
        const auto total = static_cast<std::uint64_t>(entry.kernelTime.QuadPart)
                         + static_cast<std::uint64_t>(entry.userTime.QuadPart);
        processors.push_back({idle, total});
    }
    return processors;
}

MemInfo readMemInfo()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return {};
    return memInfoFromCommitFigures(status.ullTotalPhys, status.ullAvailPhys,
                                    status.ullTotalPageFile, status.ullAvailPageFile);
}

std::string processorName()
{
    const wchar_t *key = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
    const wchar_t *value = L"ProcessorNameString";
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_SZ, nullptr, nullptr, &bytes)
            != ERROR_SUCCESS
        || bytes == 0)
        return {};
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes)
        != ERROR_SUCCESS)
        return {};
    // The byte count includes the terminating zero.
    int length = static_cast<int>(bytes / sizeof(wchar_t));
    while (length > 0 && buffer[static_cast<std::size_t>(length) - 1] == L'\0')
        --length;
    return trimmedText(narrowed(buffer.data(), static_cast<std::size_t>(length)));
}

int logicalProcessorCount()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

std::uint64_t millisecondsSinceBoot()
{
    return GetTickCount64();
}

// A drive root ("C:/") or a folder of a lettered drive; network shares and
// roots without a letter are not local.
bool isLocalVolume(const std::string &rootPath, const std::string & /*device*/,
                   const std::string & /*fileSystemType*/)
{
    return rootPath.size() >= 3 && isAsciiLetter(rootPath[0]) && rootPath[1] == ':'
        && rootPath[2] == '/';
}

} // namespace platform
