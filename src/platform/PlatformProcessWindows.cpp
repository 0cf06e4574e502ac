#include "PlatformProcess.h"

#include <windows.h>

namespace {

UINT gExitCode = 0;

VOID CALLBACK endNow(PVOID, BOOLEAN)
{
    TerminateProcess(GetCurrentProcess(), gExitCode);
}

} // namespace

namespace platform {

void endProcessAfter(int milliseconds, int exitCode)
{
    gExitCode = static_cast<UINT>(exitCode);
    HANDLE timer = nullptr;
    CreateTimerQueueTimer(&timer, nullptr, endNow, nullptr, static_cast<DWORD>(milliseconds), 0,
                          WT_EXECUTEONLYONCE);
}

bool lowerCurrentThreadPriority()
{
    return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL) != 0;
}

} // namespace platform
