#include "UserFile.h"
#include "WideName.h"

#include <windows.h>

#include <limits>
#include <string>

namespace platform {

std::wstring widened(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                           nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
    return wide;
}

std::string narrowed(const wchar_t *text)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, &result[0], size, nullptr, nullptr);
    result.pop_back(); // the terminating NUL
    return result;
}

namespace {

// Why a path could not be opened; a folder gives "access denied" when opened
// as a file, so its attributes tell it apart.
UserFile::Error whyNot(const std::wstring &path, DWORD code)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return UserFile::Error::IsFolder;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return UserFile::Error::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return UserFile::Error::NoPermission;
    default:
        return UserFile::Error::Other;
    }
}

HANDLE asHandle(std::intptr_t h)
{
    return reinterpret_cast<HANDLE>(h);
}

} // namespace

UserFile::~UserFile()
{
    close();
}

bool UserFile::open(const std::string &path)
{
    close();
    failure = Error::None;
    const std::wstring wide = widened(path);
    if (wide.empty() || wide.find(L'\0') != std::wstring::npos) {
        failure = Error::NotFound;
        return false;
    }
    // Opening a named pipe or a device does not wait; its kind is checked after.
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        failure = whyNot(wide, GetLastError());
        return false;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        failure = Error::NotRegular;
        return false;
    }
    handle = reinterpret_cast<std::intptr_t>(h);
    return true;
}

std::int64_t UserFile::sizeOf(const std::string &path)
{
    const std::wstring wide = widened(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool UserFile::isOpen() const
{
    return handle != -1;
}

std::int64_t UserFile::size() const
{
    LARGE_INTEGER size{};
    if (handle == -1 || !GetFileSizeEx(asHandle(handle), &size))
        return 0;
    return static_cast<std::int64_t>(size.QuadPart);
}

std::int64_t UserFile::read(void *buffer, std::size_t capacity)
{
    if (handle == -1)
        return -1;
    const DWORD want = capacity > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                                    : static_cast<DWORD>(capacity);
    DWORD got = 0;
    if (!ReadFile(asHandle(handle), buffer, want, &got, nullptr)) {
        failure = Error::Other;
        return -1;
    }
    return static_cast<std::int64_t>(got);
}

void UserFile::close()
{
    if (handle != -1)
        CloseHandle(asHandle(handle));
    handle = -1;
}

} // namespace platform
