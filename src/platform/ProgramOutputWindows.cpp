#include "ProgramOutput.h"

#include <windows.h>

#include <limits>

namespace platform {

// Console programs (ping, tracert) write in the OEM code page, whatever the
// ANSI code page of the user is.
std::string programOutputToUtf8(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const int inLength = static_cast<int>(bytes.size());
    const int wideLength = MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), inLength, nullptr, 0);
    if (wideLength <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    if (MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), inLength, wide.data(), wideLength) != wideLength)
        return {};
    const int utf8Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), utf8Length, nullptr, nullptr)
        != utf8Length)
        return {};
    return utf8;
}

} // namespace platform
