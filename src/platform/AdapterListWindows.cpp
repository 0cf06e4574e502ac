#include "AdapterListWindows.h"

#include <algorithm>

namespace platform {

namespace {

bool isSiteLocalDefault(const sockaddr_in6 &a)
{
    static const unsigned char prefix[8] = {0xfe, 0xc0, 0, 0, 0, 0, 0xff, 0xff};
    return std::equal(prefix, prefix + 8, a.sin6_addr.s6_addr);
}

} // namespace

std::vector<unsigned char> adapterList(ULONG flags)
{
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // The list may grow between asking its size and reading it.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_UNSPEC, flags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES *>(buffer.data()), &size);
    }
    if (result != NO_ERROR)
        buffer.clear();
    return buffer;
}

std::string addressText(const SOCKET_ADDRESS &address)
{
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr *sa = address.lpSockaddr;
    if (!sa)
        return {};
    if (sa->sa_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(sa);
        if (inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text))
            return text;
    } else if (sa->sa_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(sa);
        if (!isSiteLocalDefault(*v6) && inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text))
            return text;
    }
    return {};
}

} // namespace platform
