#pragma once

// What kind of storage holds a file. Plain C++17, no Qt.

#include <string>

namespace platform {

// True when the disk holding `path` (a file or folder, in the system's bytes:
// UTF-8 on Windows) is a spinning one. Anything the system does not tell
// (a network share, a virtual or missing path) counts as not rotational.
// Linux: the block device's queue/rotational; Windows: the volume's seek
// penalty.
[[nodiscard]] bool isRotationalStorage(const std::string &path);

// How many files to read at once from storage of that kind: one on a
// spinning disk, where parallel reads make it seek, else one per processor,
// at most kMaxReaders.
constexpr int kMaxReaders = 16;
[[nodiscard]] constexpr int readersFor(int processors, bool rotational)
{
    if (rotational || processors < 1)
        return 1;
    return processors < kMaxReaders ? processors : kMaxReaders;
}

#ifndef _WIN32
// The Linux answer for the block device major:minor under a sysfs tree at
// `sysRoot` ("/sys" on a running system): the device's own queue, or for a
// partition its whole disk's.
[[nodiscard]] bool isRotationalBlockDevice(const std::string &sysRoot, unsigned major, unsigned minor);
#endif

} // namespace platform
