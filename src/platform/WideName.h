#pragma once

// Windows only: names arrive in UTF-8 and the system takes and gives UTF-16.

#include <cstddef>
#include <string>

namespace platform {

// Empty when `utf8` is empty or not valid UTF-8.
[[nodiscard]] std::wstring widened(const std::string &utf8);
// `length` UTF-16 units as UTF-8; a lone surrogate becomes U+FFFD.
[[nodiscard]] std::string narrowed(const wchar_t *text, std::size_t length);
// Empty when `text` is null, empty or not valid UTF-16.
[[nodiscard]] std::string narrowed(const wchar_t *text);

} // namespace platform
