#include "platform/client_address.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

// Limits per address count machines: an IPv4 address is one, and so is an IPv6 /64, which one
// machine is given whole (its other addresses are free for it to take). Networks are what one
// site holds: an IPv4 /24, an IPv6 /48.
TEST(ClientAddress, OneMachineIsOneAddressOrOneIpv6Network) {
    struct Case {
        const char* client;
        const char* ip;
        const char* group;
        const char* network;
    };
    const Case cases[] = {
        {"127.0.0.2:40000", "127.0.0.2", "127.0.0.2", "127.0.0.0/24"},
        {"10.1.2.255:40000", "10.1.2.255", "10.1.2.255", "10.1.2.0/24"},
        {"::1:40000", "::1", "::/64", "::/48"},
        {"2001:db8:1:2:a:b:c:d:5000", "2001:db8:1:2:a:b:c:d", "2001:db8:1:2::/64", "2001:db8:1::/48"},
        {"2001:db8:1:2:ffff::9:5001", "2001:db8:1:2:ffff::9", "2001:db8:1:2::/64", "2001:db8:1::/48"},
        {"2001:db8:1:3::1:5002", "2001:db8:1:3::1", "2001:db8:1:3::/64", "2001:db8:1::/48"},
        {"2001:db8:2:3::1:5002", "2001:db8:2:3::1", "2001:db8:2:3::/64", "2001:db8:2::/48"},
        {"fe80::1%eth0:5003", "fe80::1%eth0", "fe80::/64", "fe80::/48"},
        {"not an address", "not an address", "not an address", "not an address"},
        {"1.2.3:40000", "1.2.3", "1.2.3", "1.2.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        EXPECT_EQ(IpAddressOf(c.client), c.ip);
        EXPECT_EQ(AddressGroupOf(c.client), c.group);
        EXPECT_EQ(NetworkGroupOf(c.client), c.network);
    }
}

}  // namespace
}  // namespace lc
