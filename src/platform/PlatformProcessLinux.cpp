#include "PlatformProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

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

} // namespace

namespace platform {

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

ProgramGroup::~ProgramGroup() = default;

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
    if (pid <= 0)
        return false;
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
    return group > 0 && ::kill(-static_cast<pid_t>(group), SIGTERM) == 0;
}

void ProgramGroup::kill()
{
    if (group > 0)
        ::kill(-static_cast<pid_t>(group), SIGKILL);
    group = 0;
}

} // namespace platform
