#pragma once
// A raw loopback peer that connects and never reads, with a receive buffer so small that a few
// KiB fill it: what a server sends it stays unread and unacknowledged, as with a client whose
// program hangs or whose machine has gone.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace lc::testing {

class SilentPeer {
public:
    explicit SilentPeer(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int small = 1024;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~SilentPeer() { ::close(fd_); }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    bool Connected() const { return connected_; }
    // Sends one message with its closing NUL.
    bool Send(const std::string& message) {
        const std::string framed = message + '\0';
        return ::send(fd_, framed.data(), framed.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(framed.size());
    }
    // True once the server has closed the connection; reads (and so drops) what is waiting.
    bool ClosedByServer() {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0) return true;
            if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace lc::testing
