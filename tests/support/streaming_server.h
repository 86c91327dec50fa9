#pragma once
// A server on 127.0.0.1 that a thread of the test plays by hand over a plain socket, one
// connection, so that it can do what the server control never does: send as fast as TCP lets it
// whatever the client does, and end the connection any way a server's system can.
#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "protocol/wire_messages.h"
#include "support/blocking_wire.h"

namespace lc::testing {

// The server's side of one connection, played by a thread of the test over a plain socket: its
// sends block while TCP holds them back, as a server's do.
class ServerSide {
public:
    ServerSide(std::atomic<int>& connection, const std::atomic<bool>& stopping)
        : fd_(connection), connection_(connection), stopping_(stopping) {}

    bool Send(const std::string& message) { return SendWhole(fd_, message + '\0'); }
    // Messages framed already, sent whole.
    bool SendFramed(const std::string& frames) { return SendWhole(fd_, frames); }
    template <class M>
    bool Send(const M& message) { return Send(WriteMessage(message)); }

    // Sends block, again and again, until count bytes went or TCP held them back for stallMs:
    // the bytes sent. The rest of a message cut short waits for Finish.
    size_t Stream(const std::string& block, size_t count, int stallMs) {
        size_t sent = 0, at = 0;
        while (sent < count) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, stallMs) != 1) break;
            const ssize_t n = ::send(fd_, block.data() + at, block.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
            at = (at + static_cast<size_t>(n)) % block.size();
        }
        unfinished_ = at == 0 ? std::string() : block.substr(at);
        return sent;
    }
    bool Finish() { return SendWhole(fd_, std::exchange(unfinished_, {})); }

    // True once the client's system has taken every byte sent (within ms): nothing of it waits
    // on this side, so an end of the connection goes to the client at once.
    bool AllTaken(int ms) const {
        for (int waited = 0;; waited += 5) {
            int unacknowledged = 0;
            if (::ioctl(fd_, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0) return true;
            if (waited >= ms) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // How a server's side of a connection ends.
    enum class Ending {
        Close,      // the socket closed: the client gets the end of the stream
        HalfClose,  // the server says it will send no more, and keeps reading
        Reset,      // the connection is torn down at once
    };
    void End(Ending how) {
        if (how == Ending::HalfClose) {
            ::shutdown(fd_, SHUT_WR);
            return;
        }
        if (how == Ending::Reset) {
            const linger now{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        }
        ::close(connection_.exchange(-1));
    }

    // Waits until flag is set (or the test ends).
    void WaitFor(const std::atomic<bool>& flag) const {
        while (!flag && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // The next whole message from the client; empty when the connection ended.
    std::string Next() { return reader_.Next(fd_); }
    // The next message from the client that starts with key, those before it skipped.
    std::string NextOf(std::string_view key) {
        for (std::string message = Next(); !message.empty(); message = Next())
            if (message.starts_with(key)) return message;
        return {};
    }

private:
    int fd_;
    std::atomic<int>& connection_;
    const std::atomic<bool>& stopping_;
    MessageReader reader_;
    std::string unfinished_;
};

// A server on 127.0.0.1 that takes one connection and plays script over it on a thread of its own.
class ScriptedThreadServer {
public:
    explicit ScriptedThreadServer(std::function<void(ServerSide&)> script) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, script = std::move(script)] {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 60'000) != 1) return;
            connection_ = ::accept(listener_, nullptr, nullptr);
            const timeval wait{60, 0};
            ::setsockopt(connection_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            ServerSide side(connection_, stopping_);
            script(side);
            done_ = true;
        });
    }
    ~ScriptedThreadServer() {
        stopping_ = true;
        if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
        thread_.join();
        if (connection_ >= 0) ::close(connection_);
        ::close(listener_);
    }

    uint16_t Port() const { return port_; }
    bool Done() const { return done_; }

private:
    int listener_ = -1;
    std::atomic<int> connection_{-1};
    uint16_t port_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace lc::testing
