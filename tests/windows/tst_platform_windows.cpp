// Checks the Windows platform layer against the system it runs on. Under Wine
// the figures come from the Linux host, which the caller passes in:
//   tst_platform_windows --host-memory BYTES --host-swap BYTES --host-processors N
//       --host-adapters "NAME MAC up|down;..." --host-ipv4 "NAME ADDRESS/PREFIX;..."
//       --host-gateways "NAME ADDRESS;..."
// Prints one line per check and "N passed, N failed" last; exit code 1 on failure.

#include "CpuLoad.h"
#include "FolderWalk.h"
#include "MemoryUsage.h"
#include "NetworkAdapters.h"
#include "Platform.h"
#include "PlatformProcess.h"
#include "StorageKind.h"
#include "UserFile.h"
#include "WideName.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const char *name, const std::string &detail = {})
{
    (ok ? passed : failed) += 1;
    std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name, detail.empty() ? "" : ": ", detail.c_str());
}

std::string str(std::uint64_t value)
{
    return std::to_string(value);
}

struct HostFacts
{
    std::optional<std::uint64_t> memoryBytes;
    std::optional<std::uint64_t> swapBytes;
    std::optional<std::uint64_t> processors;
    // The host's network interfaces but the loopback, as `ip` shows them:
    // "name mac up|down", "name address/prefix", "name gateway".
    std::optional<std::vector<std::string>> adapters;
    std::vector<std::string> ipv4;
    std::vector<std::string> gateways;
};

// "a;b;;c" as {"a", "b", "c"}.
std::vector<std::string> splitList(const char *text)
{
    std::vector<std::string> items;
    std::istringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ';')) {
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

HostFacts parseArguments(int argc, char **argv)
{
    HostFacts host;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--host-adapters") == 0)
            host.adapters = splitList(argv[i + 1]);
        else if (std::strcmp(argv[i], "--host-ipv4") == 0)
            host.ipv4 = splitList(argv[i + 1]);
        else if (std::strcmp(argv[i], "--host-gateways") == 0)
            host.gateways = splitList(argv[i + 1]);
        char *end = nullptr;
        const std::uint64_t value = std::strtoull(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end != '\0')
            continue;
        if (std::strcmp(argv[i], "--host-memory") == 0)
            host.memoryBytes = value;
        else if (std::strcmp(argv[i], "--host-swap") == 0)
            host.swapBytes = value;
        else if (std::strcmp(argv[i], "--host-processors") == 0)
            host.processors = value;
    }
    return host;
}

// Wine counts physical pages from page 1 and takes its commit limit from a
// separate reading of the host, so its figures can stand a few pages off the
// host's; any real fault (kilobytes for bytes, swap not net of physical memory)
// is off by far more.
bool closeInPages(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t tolerance = 16 * 4096;
    return (a > b ? a - b : b - a) <= tolerance;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

void checkCpuTimes(std::uint64_t processors)
{
    const platform::CpuTimes first = platform::readCpuTimes();
    check(first.total > 0, "cpu sample succeeds", "total " + str(first.total));
    check(first.idle <= first.total, "cpu idle is part of the total",
          "idle " + str(first.idle) + ", total " + str(first.total));

    Sleep(1000);
    const platform::CpuTimes second = platform::readCpuTimes();
    check(second.total > first.total, "cpu total grows with time",
          str(first.total) + " -> " + str(second.total));
    check(second.idle >= first.idle && second.idle <= second.total, "cpu idle grows within the total",
          str(first.idle) + " -> " + str(second.idle));

    // Times are in 100 ns and summed over all processors: one second of wall
    // time adds about 10^7 per processor.
    const double perProcessorSeconds = static_cast<double>(second.total - first.total)
                                     / (1e7 * static_cast<double>(processors ? processors : 1));
    check(perProcessorSeconds > 0.5 && perProcessorSeconds < 2.0, "cpu times count 100 ns per processor",
          std::to_string(perProcessorSeconds) + " s per processor over 1 s");

    const CpuLoad load = computeCpuLoad(first, second);
    check(load.percent >= 0.0 && load.percent <= 100.0, "cpu load over one second is 0 ... 100 %",
          std::to_string(load.percent));
    check(load.barValue >= 0 && load.barValue <= 100
              && static_cast<double>(load.barValue) - load.percent <= 0.5
              && load.percent - static_cast<double>(load.barValue) < 0.5,
          "cpu bar value is the rounded load", std::to_string(load.barValue));
}

// Per-processor times from ntdll: one entry per logical processor of the
// host, idle inside each total, and every processor's clock running.
void checkProcessorTimes(const HostFacts &host)
{
    const std::vector<platform::CpuTimes> first = platform::readProcessorTimes();
    check(host.processors && first.size() == *host.processors, "one time entry per processor",
          std::to_string(first.size()) + " vs " + (host.processors ? str(*host.processors) : "not given"));
    bool idleWithin = !first.empty();
    for (const platform::CpuTimes &t : first)
        idleWithin = idleWithin && t.total > 0 && t.idle <= t.total;
    check(idleWithin, "each processor's idle is part of its total");

    Sleep(1000);
    const std::vector<platform::CpuTimes> second = platform::readProcessorTimes();
    bool grown = !second.empty() && second.size() == first.size();
    std::string detail;
    for (std::size_t i = 0; grown && i < second.size(); ++i) {
        grown = second[i].total > first[i].total && second[i].idle >= first[i].idle
             && second[i].idle <= second[i].total;
        detail = "processor " + std::to_string(i) + ": " + str(first[i].total) + " -> " + str(second[i].total);
    }
    check(grown, "each processor's times grow between two samples", detail);

    // Kernel time already holds idle time: the processors' totals add up to
    // the whole processor's, with no idle counted twice.
    const platform::CpuTimes whole = platform::readCpuTimes();
    std::uint64_t sum = 0;
    for (const platform::CpuTimes &t : second)
        sum += t.total;
    const std::uint64_t gap = sum > whole.total ? sum - whole.total : whole.total - sum;
    check(whole.total > 0 && gap <= whole.total / 100, "processors' totals add up to the whole",
          str(sum) + " vs " + str(whole.total));

    const std::vector<CpuLoad> loads = computeProcessorLoads(first, second);
    bool inRange = loads.size() == first.size();
    for (const CpuLoad &load : loads)
        inRange = inRange && load.percent >= 0.0 && load.percent <= 100.0;
    check(inRange, "each processor's load over one second is 0 ... 100 %");
}

void checkMemory(const HostFacts &host)
{
    const platform::MemInfo info = platform::readMemInfo();
    check(info.valid && info.totalPhys > 0, "memory reading is valid", "total " + str(info.totalPhys));
    check(host.memoryBytes && closeInPages(info.totalPhys, *host.memoryBytes), "memory total is the host's",
          str(info.totalPhys) + " vs " + (host.memoryBytes ? str(*host.memoryBytes) : "not given"));
    check(info.availPhys > 0 && info.availPhys <= info.totalPhys, "available memory within the total",
          str(info.availPhys));

    // The raw status, to see that swap is what lies above physical memory.
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    check(GlobalMemoryStatusEx(&status) != 0, "memory status call succeeds");
    check(info.swapTotal + info.totalPhys == status.ullTotalPageFile
              || (info.swapTotal == 0 && status.ullTotalPageFile <= status.ullTotalPhys),
          "swap total is the commit limit less physical memory",
          "swap " + str(info.swapTotal) + ", commit limit " + str(status.ullTotalPageFile));
    check(host.swapBytes && closeInPages(info.swapTotal, *host.swapBytes), "swap total is the host's",
          str(info.swapTotal) + " vs " + (host.swapBytes ? str(*host.swapBytes) : "not given"));
    check(info.swapFree <= info.swapTotal, "free swap within the swap total", str(info.swapFree));

    const MemoryUsage usage = memoryUsage(info);
    check(usage.percent >= 0 && usage.percent <= 100 && usage.used + info.availPhys == info.totalPhys,
          "memory use adds up", str(usage.used) + " used, " + std::to_string(usage.percent) + " %");
}

void checkProcessor(const HostFacts &host)
{
    const std::string name = platform::processorName();
    check(!name.empty(), "processor name is present", "\"" + name + "\"");
    check(!name.empty() && !isBlank(name.front()) && !isBlank(name.back()), "processor name is trimmed",
          "\"" + name + "\"");

    const int count = platform::logicalProcessorCount();
    check(host.processors && count > 0 && static_cast<std::uint64_t>(count) == *host.processors,
          "processor count is the host's",
          std::to_string(count) + " vs " + (host.processors ? str(*host.processors) : "not given"));
}

void checkTickCount()
{
    const std::uint64_t before = platform::millisecondsSinceBoot();
    Sleep(500);
    const std::uint64_t after = platform::millisecondsSinceBoot();
    check(before > 0, "milliseconds since boot are counted", str(before));
    check(after >= before + 400 && after <= before + 2000, "tick count grows by the time slept",
          str(after - before) + " ms over 500 ms");
}

void checkLocalVolumes()
{
    struct Case
    {
        const char *root;
        bool local;
    };
    const Case cases[] = {
        {"C:/", true}, {"d:/", true}, {"E:/Mounted/Folder/", true}, {"//server/share/", false},
        {"/", false},  {"C:", false}, {"1:/", false},               {"", false},
    };
    for (const Case &c : cases) {
        const bool local = platform::isLocalVolume(c.root, "\\\\?\\Volume{0}\\", "NTFS");
        check(local == c.local, "local drive rule", std::string("\"") + c.root + "\" -> " + (local ? "local" : "not local"));
    }
}

} // namespace

// A background thread lowered once stays below the normal priority, and the
// thread that lowered nothing keeps it.
void checkBackgroundPriority()
{
    bool lowered = false;
    int priority = THREAD_PRIORITY_ERROR_RETURN;
    std::thread worker([&] {
        lowered = platform::lowerCurrentThreadPriority();
        priority = GetThreadPriority(GetCurrentThread());
    });
    worker.join();
    check(lowered && priority == THREAD_PRIORITY_BELOW_NORMAL, "a background thread runs below normal priority",
          "priority " + std::to_string(priority));
    check(GetThreadPriority(GetCurrentThread()) == THREAD_PRIORITY_NORMAL, "the calling thread keeps its priority");
}

namespace {

std::wstring ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Starts this test again with `arguments`; false when the system refused.
bool startSelf(const std::wstring &arguments, DWORD flags, PROCESS_INFORMATION &started)
{
    std::wstring commandLine = L"\"" + ownPath() + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    started = {};
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                          &started)
        != 0;
}

// The program of the group test: starts a helper that sleeps, writes the
// helper's process id to `pidFile` and sleeps itself.
int runProgramWithHelper(const wchar_t *pidFile)
{
    PROCESS_INFORMATION helper;
    if (!startSelf(L"--helper", 0, helper))
        return 2;
    const std::string id = std::to_string(helper.dwProcessId);
    HANDLE file = CreateFileW(pidFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE || !WriteFile(file, id.data(), static_cast<DWORD>(id.size()), &written, nullptr))
        return 3;
    CloseHandle(file);
    Sleep(60000);
    return 0;
}

DWORD readProcessId(const std::wstring &pidFile)
{
    HANDLE file = CreateFileW(pidFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    char text[32] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    return static_cast<DWORD>(std::strtoul(text, nullptr, 10));
}

// A program that started a helper of its own: ending its group ends both, by
// kill() and by the group going away. Started as a page starts its program:
// with the group's creation flags, adopted at once.
void checkProgramGroup()
{
    for (const bool byDestruction : {false, true}) {
        const std::string how = byDestruction ? " (group destroyed)" : " (group killed)";
        wchar_t tempDir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, tempDir);
        const std::wstring pidFile = std::wstring(tempDir) + L"zelvarix-group-" + std::to_wstring(GetCurrentProcessId())
                                   + (byDestruction ? L"-b.pid" : L"-a.pid");
        DeleteFileW(pidFile.c_str());

        PROCESS_INFORMATION program;
        auto group = std::make_unique<platform::ProgramGroup>();
        const bool started = startSelf(L"--program-with-helper \"" + pidFile + L"\"",
                                       platform::ProgramGroup::creationFlags(), program);
        check(started, ("program starts" + how).c_str());
        if (!started)
            continue;
        check(group->adopt(program.dwProcessId), ("program is taken into a group" + how).c_str());

        // It runs once adopted: the helper's id shows up.
        DWORD helperId = 0;
        for (int i = 0; i < 300 && helperId == 0; ++i) {
            Sleep(50);
            helperId = readProcessId(pidFile);
        }
        check(helperId != 0, ("adopted program runs and starts its helper" + how).c_str());
        HANDLE helper = helperId ? OpenProcess(SYNCHRONIZE, FALSE, helperId) : nullptr;
        check(helper && WaitForSingleObject(helper, 500) == WAIT_TIMEOUT, ("helper runs" + how).c_str());

        if (byDestruction)
            group.reset();
        else
            group->kill();
        check(WaitForSingleObject(program.hProcess, 5000) == WAIT_OBJECT_0, ("program ends with its group" + how).c_str());
        check(helper && WaitForSingleObject(helper, 5000) == WAIT_OBJECT_0,
              ("helper ends with the program's group" + how).c_str());

        if (helper)
            CloseHandle(helper);
        if (WaitForSingleObject(program.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(program.hProcess, 1);
        CloseHandle(program.hThread);
        CloseHandle(program.hProcess);
        DeleteFileW(pidFile.c_str());
    }
}

std::string utf8(const std::wstring &wide)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), &out[0], length, nullptr, nullptr);
    return out;
}

const char *errorName(platform::UserFile::Error error)
{
    switch (error) {
    case platform::UserFile::Error::None: return "none";
    case platform::UserFile::Error::NotFound: return "not found";
    case platform::UserFile::Error::IsFolder: return "folder";
    case platform::UserFile::Error::NoPermission: return "no permission";
    case platform::UserFile::Error::NotRegular: return "not regular";
    case platform::UserFile::Error::Other: return "other";
    }
    return "?";
}

// Files the user names: a Cyrillic name given in UTF-8 is read, and a folder,
// a missing file, a named pipe and a device are refused with their reason,
// the pipe without waiting for its other end.
void checkUserFiles()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"zelvarix-userfile-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring named = folder + L"\\\x0434\x0430\x043d\x043d\x044b\x0435.txt"; // "данные.txt"
    const HANDLE out = CreateFileW(named.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool made = out != INVALID_HANDLE_VALUE && WriteFile(out, "abc", 3, &written, nullptr) && written == 3;
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    check(made, "a file with a Cyrillic name is written for the test");

    platform::UserFile file;
    char buffer[16] = {};
    const bool opened = file.open(utf8(named));
    const std::int64_t got = opened ? file.read(buffer, sizeof buffer) : -1;
    check(opened && got == 3 && std::memcmp(buffer, "abc", 3) == 0 && file.read(buffer, sizeof buffer) == 0,
          "a Cyrillic name in UTF-8 opens and reads", errorName(file.error()));
    check(file.size() == 3 && platform::UserFile::sizeOf(utf8(named)) == 3, "its size is told");
    file.close();

    const std::wstring pipeName = L"\\\\.\\pipe\\zelvarix-userfile-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                         4096, 0, nullptr);
    struct Case
    {
        std::string path;
        platform::UserFile::Error error;
        const char *name;
    };
    const Case cases[] = {
        {utf8(folder), platform::UserFile::Error::IsFolder, "a folder is refused as a folder"},
        {utf8(folder + L"\\missing.bin"), platform::UserFile::Error::NotFound, "a missing file is not found"},
        {utf8(folder + L"\\no\\file.bin"), platform::UserFile::Error::NotFound, "a missing folder on the way"},
        {"", platform::UserFile::Error::NotFound, "an empty path is not found"},
        {utf8(pipeName), platform::UserFile::Error::NotRegular, "a named pipe is refused at once"},
        {"NUL", platform::UserFile::Error::NotRegular, "the NUL device is refused"},
    };
    for (const Case &c : cases) {
        platform::UserFile refused;
        const DWORD start = GetTickCount();
        const bool open = refused.open(c.path);
        const DWORD took = GetTickCount() - start;
        check(!open && refused.error() == c.error && took < 2000, c.name,
              std::string(errorName(refused.error())) + ", " + std::to_string(took) + " ms");
        if (c.error != platform::UserFile::Error::NotRegular)
            check(platform::UserFile::sizeOf(c.path) == -1, "no size for what is not a file", c.name);
    }
    if (pipe != INVALID_HANDLE_VALUE)
        CloseHandle(pipe);
    DeleteFileW(named.c_str());
    RemoveDirectoryW(folder.c_str());
}

// The files under a folder with Cyrillic names, in subfolders: every regular
// file once, named relative to the folder with "/", empty folders adding
// nothing; asked to stop at once, it returns without listing the whole tree.
void checkFolderWalk()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"zelvarix-walk-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring sub = folder + L"\\\x043f\x0430\x043f\x043a\x0430"; // "папка"
    const std::wstring deeper = sub + L"\\deeper";
    const std::wstring empty = folder + L"\\empty";
    for (const std::wstring &made : {folder, sub, deeper, empty})
        CreateDirectoryW(made.c_str(), nullptr);
    const std::wstring files[] = {
        folder + L"\\a b.txt",
        sub + L"\\\x0444\x0430\x0439\x043b.bin", // "файл.bin"
        deeper + L"\\x",
    };
    for (const std::wstring &name : files) {
        const HANDLE out = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out != INVALID_HANDLE_VALUE)
            CloseHandle(out);
    }

    std::vector<std::string> found = platform::regularFilesUnder(utf8(folder), {});
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected{"a b.txt", utf8(L"\x043f\x0430\x043f\x043a\x0430/deeper/x"),
                                            utf8(L"\x043f\x0430\x043f\x043a\x0430/\x0444\x0430\x0439\x043b.bin")};
    std::string listed;
    for (const std::string &name : found)
        listed += (listed.empty() ? "" : ", ") + name;
    check(found == expected, "every file under a folder, relative, with /", listed);
    check(platform::regularFilesUnder(utf8(folder) + "\\", {}).size() == 3, "a folder given with a trailing separator");
    check(platform::regularFilesUnder(utf8(folder), [] { return true; }).size() < 3, "a stopped walk ends early");
    check(platform::regularFilesUnder(utf8(folder + L"\\missing"), {}).empty(), "a missing folder holds nothing");

    for (const std::wstring &name : files)
        DeleteFileW(name.c_str());
    for (const std::wstring &gone : {deeper, empty, sub, folder})
        RemoveDirectoryW(gone.c_str());
}

// The storage kind of a path answers at once, and whatever the system cannot
// tell (no such drive, a network share, a name that is not UTF-8) counts as
// not rotational, so a list there is read with every processor.
void checkStorageKind(const HostFacts &host)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"\x0441\x0443\x043c\x043c\x044b-" // "суммы-"
        + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    struct Case
    {
        std::string path;
        bool unknown; // the answer must be "not rotational"
        const char *name;
    };
    const Case cases[] = {
        {utf8(folder), false, "a temporary folder with a Cyrillic name"},
        {utf8(temp), false, "the temporary folder"},
        {"C:\\", false, "the system drive's root"},
        {"", true, "an empty path"},
        {std::string("C:\\caf\xe9"), true, "a name that is not UTF-8"},
        {"\\\\nohost.invalid\\share\\SHA256SUMS", true, "a network share"},
        {"NUL", true, "the NUL device"},
    };
    for (const Case &c : cases) {
        const DWORD start = GetTickCount();
        // Asked on a thread of its own so that a call that hangs fails the check instead of the run.
        auto answer = std::async(std::launch::async, [path = c.path] { return platform::isRotationalStorage(path); });
        const bool answered = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!answered) {
            check(false, c.name, "no answer within 5 s");
            std::printf("%d passed, %d failed\n", passed, failed);
            std::fflush(stdout);
            ExitProcess(1);
        }
        const bool rotational = answer.get();
        const DWORD took = GetTickCount() - start;
        check(took < 2000 && (!c.unknown || !rotational), c.name,
              std::string(rotational ? "rotational" : "not rotational") + ", " + std::to_string(took) + " ms");
        const int readers = platform::readersFor(static_cast<int>(host.processors.value_or(1)), rotational);
        const int processors = static_cast<int>(host.processors.value_or(1));
        check(readers == (rotational ? 1 : std::min(processors, platform::kMaxReaders)),
              "files read at once there", std::to_string(readers));
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

std::string macText(const std::vector<unsigned char> &bytes)
{
    std::string text;
    char part[4];
    for (const unsigned char b : bytes) {
        std::snprintf(part, sizeof part, text.empty() ? "%02x" : ":%02x", b);
        text += part;
    }
    return text;
}

bool parsesAs(int family, const platform::AdapterAddress &address)
{
    unsigned char bytes[16];
    const int most = family == AF_INET ? 32 : 128;
    return inet_pton(family, address.address.c_str(), bytes) == 1 && address.prefixLength >= 0
        && address.prefixLength <= most;
}

// Wine reports the host's interfaces: the same names, link addresses,
// states, IPv4 addresses and IPv4 default gateways, and no loopback. Wine
// knows no link speed, and lists the host's resolver for every adapter.
void checkNetworkAdapters(const HostFacts &host)
{
    const auto first = platform::readNetworkAdapters();
    check(first.has_value(), "network adapters are listed");
    if (!first)
        return;
    std::map<std::string, const platform::NetworkAdapter *> byName;
    bool named = true, addresses = true, counted = true;
    std::string detail;
    for (const platform::NetworkAdapter &a : *first) {
        byName[a.name] = &a;
        // widened() gives nothing for text that is not UTF-8.
        named = named && !a.name.empty() && !platform::widened(a.name).empty();
        for (const auto &v4 : a.ipv4)
            addresses = addresses && parsesAs(AF_INET, v4);
        for (const auto &v6 : a.ipv6)
            addresses = addresses && parsesAs(AF_INET6, v6) && v6.address.find('%') == std::string::npos;
        counted = counted && a.countersKnown;
        detail += (detail.empty() ? "" : ", ") + a.name + (a.up ? " up" : " down");
    }
    check(named, "each adapter has a UTF-8 name", detail);
    check(addresses, "each address parses, with a prefix within its family's bits");
    check(counted, "each adapter's byte counters are read");

    if (host.adapters) {
        std::set<std::string> hostNames, shownNames;
        for (const auto &a : *first)
            shownNames.insert(a.name);
        bool same = true;
        std::string mismatch;
        for (const std::string &line : *host.adapters) {
            std::istringstream words(line);
            std::string name, mac, state;
            words >> name >> mac >> state;
            hostNames.insert(name);
            const auto found = byName.find(name);
            if (found == byName.end())
                continue;
            const bool up = state == "up";
            if (macText(found->second->mac) != mac || found->second->up != up) {
                same = false;
                mismatch += name + ": " + macText(found->second->mac) + (found->second->up ? " up; " : " down; ");
            }
        }
        check(shownNames == hostNames, "the adapters are the host's interfaces but the loopback",
              detail + " / host " + std::to_string(hostNames.size()));
        check(same, "each adapter's link address and state are the host's", mismatch);
    }
    bool ipv4Found = true;
    std::string missing;
    for (const std::string &line : host.ipv4) {
        std::istringstream words(line);
        std::string name, cidr;
        words >> name >> cidr;
        const auto slash = cidr.find('/');
        const platform::AdapterAddress wanted{cidr.substr(0, slash), slash == std::string::npos ? -1 : std::atoi(cidr.c_str() + slash + 1)};
        const auto found = byName.find(name);
        if (found == byName.end()
            || std::find(found->second->ipv4.begin(), found->second->ipv4.end(), wanted) == found->second->ipv4.end()) {
            ipv4Found = false;
            missing += line + "; ";
        }
    }
    check(ipv4Found, "the host's IPv4 addresses with their prefixes", missing);
    bool gatewaysFound = true;
    missing.clear();
    for (const std::string &line : host.gateways) {
        std::istringstream words(line);
        std::string name, gateway;
        words >> name >> gateway;
        const auto found = byName.find(name);
        if (found == byName.end()
            || std::find(found->second->gateways.begin(), found->second->gateways.end(), gateway)
                == found->second->gateways.end()) {
            gatewaysFound = false;
            missing += line + "; ";
        }
    }
    check(gatewaysFound, "the host's IPv4 default gateways", missing);

    const auto second = platform::readNetworkAdapters();
    bool grown = second && second->size() == first->size();
    for (std::size_t i = 0; grown && i < first->size(); ++i) {
        grown = (*second)[i].name == (*first)[i].name && (*second)[i].receivedBytes >= (*first)[i].receivedBytes
            && (*second)[i].sentBytes >= (*first)[i].sentBytes;
    }
    check(grown, "a second reading lists the same adapters with counters no lower");
}

int main(int argc, char **argv)
{
    // The processes of the group test.
    if (argc > 1 && std::strcmp(argv[1], "--helper") == 0) {
        Sleep(60000);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--program-with-helper") == 0) {
        int count = 0;
        wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
        return count > 2 ? runProgramWithHelper(wide[2]) : 2;
    }

    const HostFacts host = parseArguments(argc, argv);
    checkCpuTimes(host.processors.value_or(static_cast<std::uint64_t>(platform::logicalProcessorCount())));
    checkProcessorTimes(host);
    checkMemory(host);
    checkProcessor(host);
    checkTickCount();
    checkLocalVolumes();
    checkBackgroundPriority();
    checkProgramGroup();
    checkUserFiles();
    checkFolderWalk();
    checkStorageKind(host);
    checkNetworkAdapters(host);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
