#pragma once

// Parsers of the /proc files behind the Linux readings. They take the file's
// text, so tests feed captured files of other machines.

#include "Platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The aggregate "cpu" line of /proc/stat; (0, 0) when it is missing or broken.
[[nodiscard]] CpuTimes parseProcStat(std::string_view text);
// The "cpuN" lines of /proc/stat in file order (offline processors have no
// line); empty when there are none or any of them is broken.
[[nodiscard]] std::vector<CpuTimes> parseProcStatProcessors(std::string_view text);
// /proc/meminfo in bytes; all zero and invalid without a non-zero MemTotal.
[[nodiscard]] MemInfo parseMemInfo(std::string_view text);
// The processor's name in /proc/cpuinfo, trimmed; empty when the file names none.
[[nodiscard]] std::string parseCpuInfoName(std::string_view text);

} // namespace platform
