#pragma once

// The diagnostic log's file. Plain C++17, no Qt.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// An open log file, or kNoLogFile.
using LogFile = std::intptr_t;
constexpr LogFile kNoLogFile = -1;

// Creates or empties the regular file at `path` (UTF-8; on POSIX the name's
// bytes as they are) and opens it for appending. Never blocks: anything that
// is not a regular file (a FIFO, a device) is refused and gives kNoLogFile, as
// does any failure. So is a name that another name shares: a symbolic link
// (a reparse point on Windows) or a file with more than one hard link, whose
// emptying would lose the data of the file it stands for.
[[nodiscard]] LogFile openLogFile(const std::string &path);

// Appends `size` bytes at the current end of the file in one system call, so
// a line is never split by, nor written over, another writer's line (another
// thread or another process with the same log). Failures are ignored.
void appendToLogFile(LogFile file, const char *data, std::size_t size);

// The path the program was started by, for the log's header and folder. On
// POSIX `argv0` itself. On Windows the first argument of the wide command line
// in UTF-8: the 8-bit argv is in the ANSI code page, which turns every
// character it lacks into '?'.
[[nodiscard]] std::string startedAs(const char *argv0);

// An environment variable's value, empty when unset: on POSIX its bytes, on
// Windows UTF-8.
[[nodiscard]] std::string environmentValue(const char *name);

} // namespace platform
