#include "DnsServers.h"

#include <fstream>
#include <sstream>

namespace platform {

std::vector<std::string> systemDnsServers()
{
    std::ifstream file("/etc/resolv.conf");
    std::ostringstream text;
    text << file.rdbuf();
    return resolvConfServers(text.str());
}

} // namespace platform
