#pragma once

// Windows only: names arrive in UTF-8 and the system takes UTF-16.

#include <string>

namespace platform {

// Empty when `utf8` is empty or not valid UTF-8.
[[nodiscard]] std::wstring widened(const std::string &utf8);

} // namespace platform
