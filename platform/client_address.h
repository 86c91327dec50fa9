#pragma once
// A client's network name, "ip:port", and the machine it stands for.
#include <string>

namespace lc {

// The IP address part of "ip:port".
std::string IpAddressOf(const std::string& address);
// The network a client's address stands for when counting per address: an IPv4 address, or
// the /64 prefix of an IPv6 address (a single machine is given a whole /64).
std::string AddressGroupOf(const std::string& address);
// The network a client's address belongs to when choosing whom to close for a newcomer: the /24
// of an IPv4 address, the /48 of an IPv6 address (what one site is given). Anything that is not
// an address stands for itself.
std::string NetworkGroupOf(const std::string& address);

}  // namespace lc
