#pragma once
// Facts about this machine: the disk's identity, the host name and the local addresses.
#include <string>
#include <vector>

namespace lc {

struct DiskIdentity {
    std::string model;
    std::string serial;
};

// The model and serial of the first disk that shows them without root; otherwise a stable
// identity from /etc/machine-id. The serial is never empty.
DiskIdentity ReadDiskIdentity();

std::string HostName();
// IPv4 addresses of the up interfaces, loopback last.
std::vector<std::string> LocalAddresses();

}  // namespace lc
