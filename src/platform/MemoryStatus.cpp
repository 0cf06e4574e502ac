#include "MemoryStatus.h"

namespace platform {

MemInfo memInfoFromCommitFigures(std::uint64_t totalPhys, std::uint64_t availPhys,
                                 std::uint64_t totalPageFile, std::uint64_t availPageFile)
{
    MemInfo info;
    info.totalPhys = totalPhys;
    info.availPhys = availPhys;
    info.swapTotal = totalPageFile > totalPhys ? totalPageFile - totalPhys : 0;
    info.swapFree = availPageFile > availPhys ? availPageFile - availPhys : 0;
    info.valid = totalPhys != 0;
    return info;
}

} // namespace platform
