#pragma once

// How the process ends, and how the programs it starts are ended. Plain
// C++17, no Qt.

#include <cstdint>

namespace platform {

// Ends the process with `exitCode` once `milliseconds` have passed, whatever
// it is doing then. Tearing the application down can block on work that
// cannot be cancelled (a name lookup waits for the resolver's time-outs); this
// bounds how long a closed window keeps its process alive.
void endProcessAfter(int milliseconds, int exitCode);

// Lowers the calling thread's scheduling priority a little, so that when it
// competes with the window's thread for a processor the window's thread wins:
// long background work (hashing, file conversion) must not delay painting.
// Returns false when the system refused.
bool lowerCurrentThreadPriority();

// A program this process started together with every process that program
// starts in turn, ended as one: stopping only the first process would leave
// its helpers running, still writing into the pipe of the page that ran it.
//
// Linux: the program leads a process group of its own (enterOwnGroup() runs in
// the new process before the program is loaded), which its children join, and
// the group is signalled. Windows: the program is created suspended
// (creationFlags()), put into a job object that ends every process in it when
// closed, and only then let run; its children are created inside the job.
class ProgramGroup
{
public:
    ProgramGroup() = default;
    // Windows: closing the job ends whatever still runs in it.
    ~ProgramGroup();
    ProgramGroup(const ProgramGroup &) = delete;
    ProgramGroup &operator=(const ProgramGroup &) = delete;

    // Linux: to be called in the new process between fork and exec; only
    // async-signal-safe calls. Windows: nothing.
    static void enterOwnGroup();
    // Flags to add to the creation of the program's process (Windows), 0 on Linux.
    [[nodiscard]] static std::uint32_t creationFlags();

    // Takes in the program just started as process `pid`, ending any group
    // held before. Windows: the process is let run even when the job could not
    // take it. Returns false when the program is not in a group of its own.
    bool adopt(std::int64_t pid);
    // Asks every process of the group to end (Linux: SIGTERM). Windows has no
    // such request for console programs: nothing happens, returns false.
    bool terminate();
    // Ends every process of the group at once (Linux: SIGKILL to the group;
    // Windows: the job is closed). The group is forgotten.
    void kill();

private:
#ifdef _WIN32
    void *job = nullptr;
#else
    std::int64_t group = 0;
#endif
};

} // namespace platform
