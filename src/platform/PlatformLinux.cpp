#include "Platform.h"

#include "PlatformLinuxParsers.h"

#include <fstream>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace platform {

// Files under /proc report a size of 0, so they are read as a stream to the end.
// An unreadable file gives an empty text, which every parser treats as a failure.
std::string readWholeFile(const char *path)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

CpuTimes readCpuTimes()
{
    return parseProcStat(readWholeFile("/proc/stat"));
}

std::vector<CpuTimes> readProcessorTimes()
{
    return parseProcStatProcessors(readWholeFile("/proc/stat"));
}

MemInfo readMemInfo()
{
    return parseMemInfo(readWholeFile("/proc/meminfo"));
}

std::string processorName()
{
    return parseCpuInfoName(readWholeFile("/proc/cpuinfo"));
}

int logicalProcessorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 0;
}

// CLOCK_BOOTTIME keeps counting through suspend, like the Windows tick count.
std::uint64_t millisecondsSinceBoot()
{
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        return 0;
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u
         + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

// Linux has no drive letters: a volume is local when a block device backs it.
// Read-only package images (squashfs) are always full and are left out.
bool isLocalVolume(const std::string & /*rootPath*/, const std::string &device,
                   const std::string &fileSystemType)
{
    return device.compare(0, 5, "/dev/") == 0 && fileSystemType != "squashfs";
}

} // namespace platform
