// Checks the diagnostic log's file on Windows: names outside the ANSI code
// page, and files that must not be emptied because another name shares them.
// Run it once per system locale, from a folder whose name is outside the
// ANSI code page, by its full path:
//   tst_logfile_windows --expect-acp 1252
// Prints one line per check and "N passed, N failed" last; exit code 1 on failure.

#include "Checks.h"
#include "LogFile.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring wide(const std::string &utf8)
{
    std::wstring result(utf8.size(), L'\0');
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(),
                                         static_cast<int>(result.size()));
    result.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return result;
}

std::string utf8(const std::wstring &text)
{
    std::string result(text.size() * 3, '\0');
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                                         static_cast<int>(result.size()), nullptr, nullptr);
    result.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return result;
}

// Bytes as C escapes, so a wrong encoding shows in the report.
std::string shown(const std::string &bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        char escaped[8];
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

// The whole file read by its wide name; "<unreadable>" when it cannot be opened.
std::string readFile(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<unreadable>";
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    return content;
}

bool writeFile(const std::wstring &path, const std::string &content)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr)
                 && written == content.size();
    CloseHandle(file);
    return ok;
}

// A fresh folder of that name under the temporary folder, as UTF-8.
std::string makeFolder(const std::string &name)
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    const std::string path = utf8(std::wstring(temp, length)) + name + "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(wide(path).c_str(), nullptr);
    return path;
}

// The log is created under a name the ANSI code page cannot hold (under
// 1252 none of these; under 1251 not the Greek one), emptied when it
// exists, and takes bytes as they are.
void checkNamesOutsideTheCodePage()
{
    const char *const folders[] = {"Программы", "Загрузки Ελληνικά"};
    for (const char *name : folders) {
        const std::string folder = makeFolder(name);
        const std::string path = folder + "\\Zelvarix.log";
        const std::string line = "exe dir:            " + folder + "\n";
        bool written = false;
        for (const char *before : {"", "an earlier start's log, longer than the new one\n"}) {
            const bool existed = *before != '\0';
            if (existed)
                writeFile(wide(path), before);
            const platform::LogFile log = platform::openLogFile(path);
            platform::appendToLogFile(log, line.data(), line.size());
            platform::appendToLogFile(log, line.data(), line.size());
            const std::string content = readFile(wide(path));
            check(log != platform::kNoLogFile && content == line + line,
                  std::string("log ") + (existed ? "emptied" : "created") + " under " + name,
                  "\"" + shown(content) + "\"");
            written = written || log != platform::kNoLogFile;
            CloseHandle(reinterpret_cast<HANDLE>(log));
        }
        DeleteFileW(wide(path).c_str());
        RemoveDirectoryW(wide(folder).c_str());
    }
}

// Another name's data survives: the log is refused, not emptied.
void checkSharedNamesAreRefused()
{
    // A plain name, so that only the links are put to the test here.
    const std::string folder = makeFolder("links");
    const std::wstring other = wide(folder + "\\notes.txt");
    const std::wstring log = wide(folder + "\\Zelvarix.log");
    const std::string data = "someone else's notes\n";

    check(writeFile(other, data) && CreateHardLinkW(log.c_str(), other.c_str(), nullptr),
          "a hard link is made");
    const platform::LogFile linked = platform::openLogFile(utf8(log));
    check(linked == platform::kNoLogFile, "a log with another hard link is refused");
    check(readFile(other) == data, "the other hard link's data is intact", "\"" + shown(readFile(other)) + "\"");
    if (linked != platform::kNoLogFile)
        CloseHandle(reinterpret_cast<HANDLE>(linked));

    // With the other name gone the file is the log's alone again.
    DeleteFileW(other.c_str());
    const platform::LogFile alone = platform::openLogFile(utf8(log));
    check(alone != platform::kNoLogFile && readFile(log).empty(), "the same file with one name left is emptied");
    if (alone != platform::kNoLogFile)
        CloseHandle(reinterpret_cast<HANDLE>(alone));
    DeleteFileW(log.c_str());

    check(writeFile(other, data), "a link target is written");
    // Wine keeps a symbolic link as a plain file; such a system makes no
    // link, and the case cannot be shown there.
    const BOOL made = CreateSymbolicLinkW(log.c_str(), other.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    const DWORD attributes = GetFileAttributesW(log.c_str());
    if (made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        const platform::LogFile symbolic = platform::openLogFile(utf8(log));
        check(symbolic == platform::kNoLogFile, "a log that is a symbolic link is refused");
        check(readFile(other) == data, "the link target's data is intact", "\"" + shown(readFile(other)) + "\"");
    } else {
        std::printf("SKIP a log that is a symbolic link: this system makes no symbolic link\n");
    }
    DeleteFileW(log.c_str());
    DeleteFileW(other.c_str());
    RemoveDirectoryW(wide(folder).c_str());
}

// Started from a folder outside the ANSI code page: the 8-bit argv[0] cannot
// name it, the path taken from the system can.
void checkStartedAs(const char *argv0)
{
    wchar_t module[32768];
    const DWORD length = GetModuleFileNameW(nullptr, module, 32768);
    const std::string exe = utf8(std::wstring(module, length));
    const std::string started = platform::startedAs(argv0);
    check(std::string(argv0) != exe, "the 8-bit argv[0] does not hold the path in UTF-8",
          "\"" + shown(argv0) + "\"");
    check(started == exe, "the path started by is the executable's, in UTF-8",
          "\"" + shown(started) + "\" vs \"" + shown(exe) + "\"");
}

void checkEnvironment()
{
    const std::string shortValue = "C:\\Программы\\Qt\\плагины";
    std::string longValue;
    while (longValue.size() < 1000)
        longValue += shortValue + ";";
    for (const std::string &value : {shortValue, longValue, std::string()}) {
        // Through the runtime, so that its 8-bit copy of the environment,
        // which getenv reads, is set too.
        _wputenv((L"ZELVARIX_LOG_TEST=" + wide(value)).c_str());
        const std::string got = platform::environmentValue("ZELVARIX_LOG_TEST");
        check(got == value, "environment value of " + std::to_string(value.size()) + " bytes in UTF-8",
              "\"" + shown(got.substr(0, 80)) + "\"");
    }
}

} // namespace

int main(int argc, char **argv)
{
    unsigned expectedCodePage = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--expect-acp") == 0)
            expectedCodePage = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    // The locale is the caller's to set; a run in another one proves nothing.
    check(GetACP() == expectedCodePage, "ANSI code page is the one asked for",
          std::to_string(GetACP()) + " vs " + std::to_string(expectedCodePage));
    checkNamesOutsideTheCodePage();
    checkSharedNamesAreRefused();
    checkStartedAs(argc > 0 ? argv[0] : "");
    checkEnvironment();
    return finishChecks();
}
