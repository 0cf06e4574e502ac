#pragma once

// The files under a folder. Plain C++17, no Qt.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The regular files under `folder` (in the system's bytes: its own on Linux,
// which need not be valid UTF-8, UTF-8 on Windows) and all its subfolders,
// named relative to it with "/" between folders, in no particular order.
// Links are neither followed nor listed (on Windows no folder that is a
// reparse point is entered), so the walk stays inside the folder. Pipes,
// devices and sockets are left out; a subfolder that cannot be opened is
// passed over. Stops, with what it has found, once `stop` returns true.
[[nodiscard]] std::vector<std::string> regularFilesUnder(const std::string &folder,
                                                         const std::function<bool()> &stop);

} // namespace platform
