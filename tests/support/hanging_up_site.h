#pragma once
// A web site on 127.0.0.1 with a free port that takes each connection and hangs up at once
// without a word, as a site does that has gone down behind a port that still opens.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace lc::testing {

class HangingUpSite {
public:
    HangingUpSite() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 16);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd waiting{fd_, POLLIN, 0};
                if (::poll(&waiting, 1, 20) <= 0) continue;
                const int connection = ::accept(fd_, nullptr, nullptr);
                if (connection < 0) continue;
                ++connections_;
                ::close(connection);
            }
        });
    }
    ~HangingUpSite() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    HangingUpSite(const HangingUpSite&) = delete;
    HangingUpSite& operator=(const HangingUpSite&) = delete;

    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Connections() const { return connections_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace lc::testing
