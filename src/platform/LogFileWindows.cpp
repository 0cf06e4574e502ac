#include "LogFile.h"
#include "WideName.h"

#include <windows.h>

#include <shellapi.h>

namespace platform {

namespace {

// Empty for text that is not valid in `codePage`, so no other name is opened.
std::wstring toWide(const std::string &text, UINT codePage)
{
    if (text.empty() || text.size() > 0x7fffffffu)
        return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, result.data(), size) != size)
        return {};
    return result;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A log that is safe to empty: a file on disk, no reparse point (a symbolic
// link or junction would have its target emptied) and one name only (another
// hard link's data would go with it).
bool isLoneRegularFile(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info {};
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info)
        && (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0
        && info.nNumberOfLinks <= 1;
}

} // namespace

LogFile openLogFile(const std::string &path)
{
    const std::wstring widePath = toWide(path, CP_UTF8);
    if (widePath.empty())
        return kNoLogFile;
    // Opened without emptying and without following a reparse point, so the
    // file is checked before anything of it is lost.
    HANDLE checked = CreateFileW(widePath.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (checked == INVALID_HANDLE_VALUE)
        return kNoLogFile;
    FILE_END_OF_FILE_INFO empty {};
    HANDLE file = INVALID_HANDLE_VALUE;
    if (isLoneRegularFile(checked)
        && SetFileInformationByHandle(checked, FileEndOfFileInfo, &empty, sizeof empty)) {
        // Opened again from the handle, not the name, so it is the same file;
        // append rights only, so every write lands at the end of the file,
        // whoever else writes there.
        file = ReOpenFile(checked, FILE_APPEND_DATA, kShareAll, 0);
    }
    CloseHandle(checked);
    return file == INVALID_HANDLE_VALUE ? kNoLogFile : reinterpret_cast<LogFile>(file);
}

void appendToLogFile(LogFile file, const char *data, std::size_t size)
{
    if (file == kNoLogFile)
        return;
    HANDLE handle = reinterpret_cast<HANDLE>(file);
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0)
            return;
        data += written;
        size -= written;
    }
}

std::string startedAs(const char *argv0)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string result;
    if (arguments && count > 0)
        result = narrowed(arguments[0], wcslen(arguments[0]));
    LocalFree(arguments);
    if (result.empty() && argv0) {
        // No wide command line to be had: the 8-bit one, read as what it is.
        const std::wstring wide = toWide(argv0, CP_ACP);
        result = narrowed(wide.data(), wide.size());
    }
    return result;
}

std::string environmentValue(const char *name)
{
    const std::wstring wideName = toWide(name, CP_UTF8);
    if (wideName.empty())
        return {};
    std::wstring value(64, L'\0');
    for (;;) {
        const DWORD size = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (size < value.size())
            return narrowed(value.data(), size);
        // Too small: `size` is what it takes, terminator included.
        value.assign(size, L'\0');
    }
}

} // namespace platform
