#pragma once

// How the process ends, and how the programs it starts are ended. Plain
// C++17, no Qt.

#include <cstdint>
#include <string>
#ifndef _WIN32
#include <vector>
#endif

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

// Makes this process the new parent of every orphan among the descendants of
// the programs it starts (Linux: a child subreaper), instead of the system's
// first process: a helper whose parent has ended, such as a daemon that forked
// twice, stays a descendant, to be found and ended with the program that
// started it, and its exit comes here to be reaped. Called once at start-up,
// before any program is started. Windows: jobs hold such helpers already;
// nothing happens. Returns false when the system refused.
bool inheritOrphans();

// A program this process started together with every process that program
// starts in turn, ended as one: stopping only the first process would leave
// its helpers running, still writing into the pipe of the page that ran it.
//
// Linux: the program leads a process group of its own (enterOwnGroup() runs in
// the new process before the program is loaded), which its children join, and
// the group is signalled. A helper may leave the group (setsid) or lose its
// parent: the group also finds, by the parent of every process in /proc, all
// descendants of the program, and of this process those orphans (after
// inheritOrphans()) that are in the group or carry its mark in their
// environment (markName() = markValue(), set in every program it starts).
// Those helpers are signalled one by one, through pidfds so that a number
// reused by an unrelated process is never hit, and reaped once they have
// ended and become this process's children; the program itself is left to
// whoever started it. Windows: the program is created suspended
// (creationFlags()), put into a job object that ends every process in it when
// closed, and only then let run; its children are created inside the job.
// Only the thread that uses the groups may start and reap programs.
class ProgramGroup
{
public:
    ProgramGroup();
    // Windows: closing the job ends whatever still runs in it. Linux: helpers
    // still held are left running, and reaped by the next group that reaps.
    ~ProgramGroup();
    ProgramGroup(const ProgramGroup &) = delete;
    ProgramGroup &operator=(const ProgramGroup &) = delete;

    // Linux: to be called in the new process between fork and exec; only
    // async-signal-safe calls. Windows: nothing.
    static void enterOwnGroup();
    // Flags to add to the creation of the program's process (Windows), 0 on Linux.
    [[nodiscard]] static std::uint32_t creationFlags();
    // The environment entry that marks every program of the group and, unless
    // they clear it, everything those start. Linux only: empty value on Windows.
    [[nodiscard]] static const char *markName();
    [[nodiscard]] const std::string &markValue() const { return mark; }

    // Takes in the program just started as process `pid`, ending any group
    // held before. Windows: the process is let run even when the job could not
    // take it. Returns false when the program is not in a group of its own.
    bool adopt(std::int64_t pid);
    // Asks every process of the group to end (Linux: SIGTERM to the group
    // and to every helper found). Windows has no such request for console
    // programs: nothing happens, returns false.
    bool terminate();
    // Ends every process of the group at once (Linux: SIGKILL to the group,
    // unless its number has since been given to another, and to every helper
    // found; Windows: the job is closed). The group is forgotten; helpers
    // stay held until reaped.
    void kill();
    // Ends the helpers (Linux: SIGKILL to every one found) and leaves the
    // group alone: once the program has been reaped its number may come to
    // name another program's group. Windows: as kill().
    void killHelpers();
    // Finds the helpers there are now and holds them, so that they can be
    // ended and reaped later, once the program itself has ended.
    void findHelpers();
    // Reaps the helpers that have ended, waiting up to `waitMs` for the rest
    // to end; returns whether any is still held. Windows: nothing is held.
    bool reap(int waitMs = 0);

private:
    std::string mark;
#ifdef _WIN32
    void *job = nullptr;
#else
    struct Helper
    {
        std::int64_t pid = 0;
        std::uint64_t started = 0; // start time in ticks, telling a reused number apart
        int handle = -1;           // pidfd; -1 where the system has none
    };
    void signalHelpers(int signal);
    void release(Helper &helper);

    std::int64_t group = 0;
    bool groupOurs = false; // nothing else has taken the group's number, as of the last search
    int programHandle = -1; // pidfd of the program while it is ours
    std::uint64_t programStarted = 0;
    std::vector<Helper> helpers;
#endif
};

} // namespace platform
