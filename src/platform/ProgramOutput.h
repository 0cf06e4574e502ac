#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text of a console program's output as UTF-8. Programs on Linux already
// write UTF-8 and their bytes are passed on unchanged; console programs on
// Windows write in the OEM code page, which is converted.
[[nodiscard]] std::string programOutputToUtf8(std::string_view bytes);

} // namespace platform
