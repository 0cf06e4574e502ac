#pragma once

// Windows only: names arrive in UTF-8 and the system takes and gives UTF-16.

#include <string>

namespace platform {

// Empty when `utf8` is empty or not valid UTF-8.
[[nodiscard]] std::wstring widened(const std::string &utf8);
// Empty when `text` is null, empty or not valid UTF-16.
[[nodiscard]] std::string narrowed(const wchar_t *text);

} // namespace platform
