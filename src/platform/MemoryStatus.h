#pragma once

#include "Platform.h"

#include <cstdint>

namespace platform {

// Builds a memory reading from the four byte counts of a Windows memory
// status. Its page-file figures are the commit limit and the available commit,
// both of which include physical memory, so swap is what lies above the
// physical figures; a difference is taken only when it is positive.
[[nodiscard]] MemInfo memInfoFromCommitFigures(std::uint64_t totalPhys, std::uint64_t availPhys,
                                               std::uint64_t totalPageFile,
                                               std::uint64_t availPageFile);

} // namespace platform
