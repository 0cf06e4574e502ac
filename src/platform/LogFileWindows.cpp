#include "LogFile.h"

#include <windows.h>

namespace platform {

LogFile openLogFile(const char *path)
{
    // Emptied through a first handle; the second has append rights only, so
    // every write lands at the end of the file, whoever else writes there.
    HANDLE truncated = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (truncated == INVALID_HANDLE_VALUE)
        return kNoLogFile;
    const bool onDisk = GetFileType(truncated) == FILE_TYPE_DISK;
    CloseHandle(truncated);
    if (!onDisk)
        return kNoLogFile;
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return kNoLogFile;
    return reinterpret_cast<LogFile>(file);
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

} // namespace platform
