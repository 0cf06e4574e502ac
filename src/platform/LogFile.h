#pragma once

// The diagnostic log's file. Plain C++17, no Qt.

#include <cstddef>
#include <cstdint>

namespace platform {

// An open log file, or kNoLogFile.
using LogFile = std::intptr_t;
constexpr LogFile kNoLogFile = -1;

// Creates or empties the regular file at `path` (local 8-bit encoding) and
// opens it for appending. Never blocks: anything that is not a regular file
// (a FIFO, a device) is refused and gives kNoLogFile, as does any failure.
[[nodiscard]] LogFile openLogFile(const char *path);

// Appends `size` bytes at the current end of the file in one system call, so
// a line is never split by, nor written over, another writer's line (another
// thread or another process with the same log). Failures are ignored.
void appendToLogFile(LogFile file, const char *data, std::size_t size);

} // namespace platform
