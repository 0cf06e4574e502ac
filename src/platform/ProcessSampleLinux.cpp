#include "ProcessSample.h"

#include "PlatformLinuxParsers.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// One read of a small /proc file relative to /proc; empty when it cannot be
// opened (the process has ended, or is hidden from us). A stat line is well
// under this size; were it longer, only fields after rss would be cut, and
// they are not read.
std::string_view readSmall(int procFd, const char *path, std::array<char, 2048> &buffer)
{
    const int fd = openat(procFd, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    close(fd);
    return got > 0 ? std::string_view(buffer.data(), static_cast<std::size_t>(got)) : std::string_view();
}

bool isPid(const char *name)
{
    if (*name == '\0')
        return false;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

} // namespace

// Only /proc/<pid>/stat: it holds the name, the times and the resident size,
// and opening a second file per process (statm) would double the cost, most
// of which is the opening itself.
ProcessSnapshot readProcesses()
{
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    static const long pageSize = sysconf(_SC_PAGESIZE);

    ProcessSnapshot snapshot;
    snapshot.takenAt = monotonicNow();
    DIR *proc = opendir("/proc");
    if (!proc)
        return snapshot;
    const int procFd = dirfd(proc);
    std::array<char, 2048> buffer{};
    char path[sizeof(dirent::d_name) + 8];
    while (const dirent *entry = readdir(proc)) {
        if (!isPid(entry->d_name))
            continue;
        std::snprintf(path, sizeof path, "%s/stat", entry->d_name);
        const ProcPidStat stat = parseProcPidStat(readSmall(procFd, path, buffer));
        if (!stat.valid)
            continue;
        ProcessSample sample;
        sample.pid = static_cast<std::uint32_t>(std::strtoul(entry->d_name, nullptr, 10));
        sample.startTime = stat.startTicks;
        sample.name = stat.name;
        sample.cpuTime = ticksToHundredNanoseconds(stat.cpuTicks, ticksPerSecond);
        sample.residentBytes = stat.residentPages * static_cast<std::uint64_t>(pageSize > 0 ? pageSize : 0);
        snapshot.processes.push_back(std::move(sample));
    }
    closedir(proc);
    return snapshot;
}

} // namespace platform
