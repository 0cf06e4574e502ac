#include "Platform.h"

#include <time.h>
#include <unistd.h>

namespace platform {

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

} // namespace platform
