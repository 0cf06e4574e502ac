#include "ProcessSample.h"

#include <chrono>

namespace platform {

std::uint64_t monotonicNow()
{
    using Hundreds = std::chrono::duration<std::uint64_t, std::ratio<1, 10'000'000>>;
    const auto now = std::chrono::duration_cast<Hundreds>(std::chrono::steady_clock::now().time_since_epoch());
    // 0 means "never taken"; a clock at its epoch is one unit later.
    return now.count() == 0 ? 1 : now.count();
}

} // namespace platform
