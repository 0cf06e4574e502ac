#pragma once

// How the process ends. Plain C++17, no Qt.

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

} // namespace platform
