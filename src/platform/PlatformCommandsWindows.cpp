#include "PlatformCommands.h"

namespace platform {

std::vector<std::string> pingArguments(const std::string &host)
{
    return {"-n", "10", "-w", "1000", host};
}

std::vector<std::pair<std::string, std::string>> pingEnvironment()
{
    return {};
}

std::vector<std::string> traceProgramNames()
{
    return {"tracert"};
}

std::vector<std::string> traceSearchDirs()
{
    return {};
}

} // namespace platform
