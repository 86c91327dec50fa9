#include "platform/client_address.h"

#include <arpa/inet.h>

#include <algorithm>

namespace lc {

// The port follows the last colon, so an IPv6 address keeps its own colons.
std::string IpAddressOf(const std::string& address) {
    const size_t colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(0, colon);
}

std::string AddressGroupOf(const std::string& address) {
    std::string ip = IpAddressOf(address);
    ip = ip.substr(0, ip.find('%'));  // a link-local scope
    in6_addr v6{};
    if (ip.find(':') == std::string::npos || ::inet_pton(AF_INET6, ip.c_str(), &v6) != 1) return ip;
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

}  // namespace lc
