#include "PlatformProcess.h"

#include <windows.h>
#include <tlhelp32.h>

namespace {

UINT gExitCode = 0;

VOID CALLBACK endNow(PVOID, BOOLEAN)
{
    TerminateProcess(GetCurrentProcess(), gExitCode);
}

// Lets every thread of a process that was created suspended run.
void resumeProcess(DWORD processId)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        if (HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
            ResumeThread(thread);
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
}

// A job that ends every process in it when its last handle is closed, with
// the process `processId` in it; null when the system refused.
HANDLE jobWith(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, processId);
    if (!process)
        return nullptr;
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job
        && !(SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)
             && AssignProcessToJobObject(job, process))) {
        CloseHandle(job);
        job = nullptr;
    }
    CloseHandle(process);
    return job;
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

bool inheritOrphans()
{
    return true;
}

ProgramGroup::ProgramGroup() = default;

ProgramGroup::~ProgramGroup()
{
    kill();
}

const char *ProgramGroup::markName()
{
    return "";
}

void ProgramGroup::enterOwnGroup() {}

std::uint32_t ProgramGroup::creationFlags()
{
    return CREATE_SUSPENDED;
}

bool ProgramGroup::adopt(std::int64_t pid)
{
    kill();
    if (pid <= 0)
        return false;
    const auto processId = static_cast<DWORD>(pid);
    job = jobWith(processId);
    // Put in the job before it runs, so that nothing it starts escapes.
    resumeProcess(processId);
    return job != nullptr;
}

bool ProgramGroup::terminate()
{
    return false;
}

void ProgramGroup::kill()
{
    if (job)
        CloseHandle(static_cast<HANDLE>(job));
    job = nullptr;
}

void ProgramGroup::killHelpers()
{
    kill();
}

void ProgramGroup::findHelpers() {}

bool ProgramGroup::reap(int)
{
    return false;
}

} // namespace platform
