#pragma once
// Opens a TCP connection to a loopback port from a source address of the caller's choosing (any
// of 127.0.0.0/8), so that one process plays several machines.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace lc::testing {

// The socket, connected or not; `connected` tells which. Options that must be set before the
// connection (a receive buffer) are set by `before` on the bare socket.
template <class Before>
int ConnectFrom(uint16_t port, const std::string& from, bool& connected, Before before) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    before(fd);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    return fd;
}

}  // namespace lc::testing
