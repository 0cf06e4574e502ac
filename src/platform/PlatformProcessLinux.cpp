#include "PlatformProcess.h"

#include <csignal>
#include <sys/time.h>
#include <unistd.h>

namespace {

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

} // namespace platform
