#include "PlatformProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

namespace {

// Nice steps the background thread gives up: a weight of about a third of
// the window thread's, so it still gets most of an otherwise idle machine.
constexpr int kBackgroundNiceSteps = 5;

volatile std::sig_atomic_t gExitCode = 0;

// Only _exit: nothing else is safe inside a signal handler.
void endNow(int)
{
    _exit(gExitCode);
}

// What /proc tells of one process.
struct ProcessEntry
{
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0;
    std::uint64_t started = 0; // ticks after boot
};

// The whole of a small file of /proc; empty when it cannot be read.
std::string readProcFile(const char *path)
{
    std::string text;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

// /proc/<pid>/stat: the fields after the name, which is in parentheses and may
// itself hold blanks and parentheses.
bool readEntry(pid_t pid, ProcessEntry &entry)
{
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const std::string text = readProcFile(path);
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return false;
    char state = 0;
    int parent = 0;
    int group = 0;
    unsigned long long started = 0;
    // state ppid pgrp, then fifteen fields up to the start time.
    if (std::sscanf(text.c_str() + nameEnd + 1,
                    " %c %d %d %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu", &state,
                    &parent, &group, &started)
        != 4)
        return false;
    entry = {pid, parent, group, started};
    return true;
}

// Who is whose child, from /proc/<pid>/task/*/children, which lists only the
// processes asked about; on kernels without those files, from the parent in
// every process's stat, read once.
class ProcessTree
{
public:
    ProcessTree()
    {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", static_cast<int>(getpid()),
                      static_cast<int>(getpid()));
        perTask = access(path, R_OK) == 0;
    }

    std::vector<pid_t> children(pid_t pid)
    {
        std::vector<pid_t> found;
        if (perTask) {
            char path[64];
            std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
            for (const pid_t task : numbersIn(path)) {
                std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", static_cast<int>(pid),
                              static_cast<int>(task));
                const std::string text = readProcFile(path);
                char *at = const_cast<char *>(text.c_str());
                for (long child; (child = std::strtol(at, &at, 10)) > 0;)
                    found.push_back(static_cast<pid_t>(child));
            }
            return found;
        }
        if (!scanned) {
            for (const pid_t process : numbersIn("/proc")) {
                ProcessEntry entry;
                if (readEntry(process, entry))
                    all.push_back(entry);
            }
            scanned = true;
        }
        for (const ProcessEntry &entry : all)
            if (entry.parent == pid)
                found.push_back(entry.pid);
        return found;
    }

private:
    // The numeric names in a folder of /proc.
    static std::vector<pid_t> numbersIn(const char *path)
    {
        std::vector<pid_t> numbers;
        DIR *dir = opendir(path);
        if (!dir)
            return numbers;
        while (const dirent *item = readdir(dir)) {
            char *end = nullptr;
            const long number = std::strtol(item->d_name, &end, 10);
            if (number > 0 && *end == '\0')
                numbers.push_back(static_cast<pid_t>(number));
        }
        closedir(dir);
        return numbers;
    }

    bool perTask = false;
    bool scanned = false;
    std::vector<ProcessEntry> all;
};

// Whether process `pid` was started with `entry` ("NAME=value") in its environment.
bool hasEnvironmentEntry(pid_t pid, const std::string &entry)
{
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%d/environ", static_cast<int>(pid));
    const std::string environment = readProcFile(path);
    for (std::size_t at = 0; at < environment.size();) {
        const std::size_t end = std::min(environment.find('\0', at), environment.size());
        if (environment.compare(at, end - at, entry) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

int openHandle(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Whether the process behind `handle` (or, without one, the number `pid`
// started at `started`) is still there, ended or not.
bool sameProcess(int handle, pid_t pid, std::uint64_t started)
{
#ifdef SYS_pidfd_send_signal
    if (handle >= 0)
        return syscall(SYS_pidfd_send_signal, handle, 0, nullptr, 0) == 0 || errno != ESRCH;
#endif
    ProcessEntry entry;
    return readEntry(pid, entry) && entry.started == started;
}

int sendSignal(int handle, pid_t pid, std::uint64_t started, int signal)
{
#ifdef SYS_pidfd_send_signal
    if (handle >= 0)
        return static_cast<int>(syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0));
#endif
    if (!sameProcess(-1, pid, started)) {
        errno = ESRCH;
        return -1;
    }
    return ::kill(pid, signal);
}

enum class Reaped { Yes, Running, Gone };

// Reaps the helper if it has ended and is this process's child by now; a
// process still running under another parent waits to be adopted.
Reaped reapOne(int handle, pid_t pid, std::uint64_t started)
{
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (handle >= 0) {
        // Only this very process: never a program that QProcess waits for.
        if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(handle), &info, WEXITED | WNOHANG) == 0)
            return info.si_pid != 0 ? Reaped::Yes : Reaped::Running;
        if (errno != ECHILD)
            return Reaped::Running;
    } else {
        ProcessEntry entry;
        if (readEntry(pid, entry) && entry.started == started && entry.parent == getpid()) {
            const pid_t done = waitpid(pid, nullptr, WNOHANG);
            if (done == pid)
                return Reaped::Yes;
            if (done == 0)
                return Reaped::Running;
        }
    }
    return sameProcess(handle, pid, started) ? Reaped::Running : Reaped::Gone;
}

// Helpers of groups that went away before their helpers could be reaped.
struct LeftOver
{
    pid_t pid;
    std::uint64_t started;
    int handle;
};
std::vector<LeftOver> gLeftOver;

std::uint64_t gGroupCount = 0;

} // namespace

namespace platform {

bool inheritOrphans()
{
    return prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
}

void endProcessAfter(int milliseconds, int exitCode)
{
    gExitCode = exitCode;
    struct sigaction action = {};
    action.sa_handler = endNow;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);

    itimerval timer = {};
    timer.it_value.tv_sec = milliseconds / 1000;
    timer.it_value.tv_usec = (milliseconds % 1000) * 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

bool lowerCurrentThreadPriority()
{
    // On Linux a thread has its own nice value, addressed by its thread id.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, tid, std::min(current + kBackgroundNiceSteps, 19)) == 0;
}

ProgramGroup::ProgramGroup()
    : mark(std::to_string(getpid()) + '.' + std::to_string(++gGroupCount))
{
}

ProgramGroup::~ProgramGroup()
{
    if (programHandle >= 0)
        close(programHandle);
    for (const Helper &helper : helpers)
        gLeftOver.push_back({static_cast<pid_t>(helper.pid), helper.started, helper.handle});
}

const char *ProgramGroup::markName()
{
    return "ZELVARIX_PROGRAM_GROUP";
}

void ProgramGroup::enterOwnGroup()
{
    setpgid(0, 0);
}

std::uint32_t ProgramGroup::creationFlags()
{
    return 0;
}

bool ProgramGroup::adopt(std::int64_t pid)
{
    group = 0;
    if (programHandle >= 0)
        close(programHandle);
    programHandle = -1;
    if (pid <= 0)
        return false;
    // Held while QProcess has not reaped it, which happens on this thread.
    programHandle = openHandle(static_cast<pid_t>(pid));
    ProcessEntry entry;
    programStarted = readEntry(static_cast<pid_t>(pid), entry) ? entry.started : 0;
    // Set from both sides, as shells do: the child may not have run
    // enterOwnGroup() yet, and once it runs the program only it could. The
    // group is the program's own only if it leads it.
    setpgid(static_cast<pid_t>(pid), static_cast<pid_t>(pid));
    if (getpgid(static_cast<pid_t>(pid)) != static_cast<pid_t>(pid))
        return false;
    group = pid;
    return true;
}

bool ProgramGroup::terminate()
{
    findHelpers();
    signalHelpers(SIGTERM);
    return (groupOurs && ::kill(-static_cast<pid_t>(group), SIGTERM) == 0) || !helpers.empty();
}

void ProgramGroup::kill()
{
    findHelpers();
    if (groupOurs)
        ::kill(-static_cast<pid_t>(group), SIGKILL);
    group = 0;
    signalHelpers(SIGKILL);
    reap();
}

void ProgramGroup::killHelpers()
{
    findHelpers();
    signalHelpers(SIGKILL);
    reap();
}

void ProgramGroup::findHelpers()
{
    const pid_t self = getpid();
    const auto program = static_cast<pid_t>(group);
    ProcessTree tree;
    // The program's number names it only until QProcess reaps it, and its
    // group only while the group has a process: the number is free for reuse
    // only once nothing uses it as a process or as a group.
    const bool programThere = program > 0 && sameProcess(programHandle, program, programStarted);
    ProcessEntry entry;
    groupOurs = program > 0 && (programThere || !readEntry(program, entry));
    const std::string markEntry = std::string(markName()) + '=' + mark;

    // The roots: the program, the helpers held that are still there, and the
    // orphans this process adopted that belong to the group; then everything
    // below them.
    std::set<pid_t> found;
    std::vector<pid_t> next;
    if (programThere)
        next.push_back(program);
    for (const Helper &helper : helpers)
        if (sameProcess(helper.handle, static_cast<pid_t>(helper.pid), helper.started))
            next.push_back(static_cast<pid_t>(helper.pid));
    for (const pid_t child : tree.children(self)) {
        if (child != program && readEntry(child, entry)
            && ((groupOurs && entry.group == program) || hasEnvironmentEntry(child, markEntry)))
            next.push_back(child);
    }
    while (!next.empty()) {
        const pid_t pid = next.back();
        next.pop_back();
        if (pid == self || !found.insert(pid).second)
            continue;
        for (const pid_t child : tree.children(pid))
            next.push_back(child);
    }
    if (programThere)
        found.erase(program);

    for (const pid_t pid : found) {
        const bool held = std::any_of(helpers.cbegin(), helpers.cend(), [&](const Helper &h) {
            return h.pid == pid && sameProcess(h.handle, pid, h.started);
        });
        if (held || !readEntry(pid, entry))
            continue;
        Helper helper{pid, entry.started, openHandle(pid)};
        // The number may have been given to an unrelated process since it was
        // listed: the process the handle names must still hang from the tree.
        ProcessEntry now;
        const bool same = readEntry(pid, now) && now.started == entry.started;
        if (!same || !(found.count(now.parent) || now.parent == self || now.parent == program)) {
            release(helper);
            continue;
        }
        helpers.push_back(helper);
    }
}

bool ProgramGroup::reap(int waitMs)
{
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (true) {
        gLeftOver.erase(std::remove_if(gLeftOver.begin(), gLeftOver.end(),
                                       [](const LeftOver &h) {
                                           if (reapOne(h.handle, h.pid, h.started) == Reaped::Running)
                                               return false;
                                           if (h.handle >= 0)
                                               close(h.handle);
                                           return true;
                                       }),
                        gLeftOver.end());
        helpers.erase(std::remove_if(helpers.begin(), helpers.end(),
                                     [this](Helper &h) {
                                         if (reapOne(h.handle, static_cast<pid_t>(h.pid), h.started)
                                             == Reaped::Running)
                                             return false;
                                         release(h);
                                         return true;
                                     }),
                      helpers.end());
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long elapsedMs = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (helpers.empty() || elapsedMs >= waitMs)
            return !helpers.empty();
        const timespec pause = {0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

void ProgramGroup::signalHelpers(int signal)
{
    for (const Helper &helper : helpers)
        sendSignal(helper.handle, static_cast<pid_t>(helper.pid), helper.started, signal);
}

void ProgramGroup::release(Helper &helper)
{
    if (helper.handle >= 0)
        close(helper.handle);
    helper.handle = -1;
}

} // namespace platform
