#include "DnsServers.h"

#include <sstream>

namespace platform {

std::vector<std::string> resolvConfServers(const std::string &text)
{
    std::vector<std::string> servers;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, address;
        if (words >> keyword >> address && keyword == "nameserver") {
            // A comment may follow the address without a blank before it.
            address = address.substr(0, address.find_first_of("#;"));
            if (!address.empty())
                servers.push_back(address);
        }
    }
    return servers;
}

} // namespace platform
