#include "PlatformCommands.h"

namespace platform {

std::vector<std::string> pingArguments(const std::string &host)
{
    return {"-c", "10", "-W", "1", host};
}

// The summary of iputils `ping` follows the locale; the parser reads the C
// wording. The UTF-8 variant lets `ping` still read a host in non-ASCII letters.
std::vector<std::pair<std::string, std::string>> pingEnvironment()
{
    return {{"LC_ALL", "C.UTF-8"}};
}

// No Linux system has `tracert`; it stays first so that one placed on the path wins.
std::vector<std::string> traceProgramNames()
{
    return {"tracert", "traceroute", "tracepath"};
}

// Debian installs `traceroute` in /usr/sbin, which an ordinary user's path may lack.
std::vector<std::string> traceSearchDirs()
{
    return {"/usr/sbin", "/sbin"};
}

} // namespace platform
