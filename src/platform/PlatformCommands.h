#pragma once

// The console programs that the network pages start, and how they are started
// on this operating system. Plain C++17, no Qt.

#include <string>
#include <utility>
#include <vector>

namespace platform {

// Ten echo requests to `host`, waiting one second for each reply; the host is
// the last item.
[[nodiscard]] std::vector<std::string> pingArguments(const std::string &host);

// Variables set for a `ping` whose summary is read back, so that it prints in
// the wording the parser knows.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> pingEnvironment();

// Route-trace programs to look for, best first.
[[nodiscard]] std::vector<std::string> traceProgramNames();

// Folders searched for a route-trace program after the system search path.
[[nodiscard]] std::vector<std::string> traceSearchDirs();

} // namespace platform
