#include "platform/client_address.h"

#include <arpa/inet.h>

#include <algorithm>

namespace lc {

// The port follows the last colon, so an IPv6 address keeps its own colons.
std::string IpAddressOf(const std::string& address) {
    const size_t colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(0, colon);
}

namespace {

// The address with all but its first bits cleared, as "prefix/bits"; empty when it is not an
// address of that family.
std::string Prefix(int family, const std::string& ip, int bits) {
    unsigned char bytes[sizeof(in6_addr)] = {};
    if (::inet_pton(family, ip.c_str(), bytes) != 1) return {};
    const int size = family == AF_INET ? 4 : 16;
    std::fill(bytes + bits / 8, bytes + size, 0);
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(family, bytes, text, sizeof text);
    return std::string(text) + "/" + std::to_string(bits);
}

// The IP address without a link-local scope.
std::string BareIpOf(const std::string& address) {
    const std::string ip = IpAddressOf(address);
    return ip.substr(0, ip.find('%'));
}

}  // namespace

std::string AddressGroupOf(const std::string& address) {
    const std::string ip = BareIpOf(address);
    if (ip.find(':') == std::string::npos) return ip;
    const std::string network = Prefix(AF_INET6, ip, 64);
    return network.empty() ? ip : network;
}

std::string NetworkGroupOf(const std::string& address) {
    const std::string ip = BareIpOf(address);
    const std::string network = ip.find(':') == std::string::npos ? Prefix(AF_INET, ip, 24) : Prefix(AF_INET6, ip, 48);
    return network.empty() ? ip : network;
}

}  // namespace lc
