#include "PlatformProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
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

} // namespace platform
