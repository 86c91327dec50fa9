#pragma once
// A raw loopback client of the game's wire, connecting from a source address of the test's
// choosing (any of 127.0.0.0/8), so that one test plays several machines; it reads only when
// asked to, so it can also be a client whose program has stopped reading. Send blocks until the
// system has taken the bytes: a flood sends from a thread of its own while the test runs the
// event loop.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "support/blocking_wire.h"
#include "support/event_loop.h"
#include "support/loopback_connect.h"

namespace lc::testing {

class RawPeer {
public:
    // receiveBuffer 0 keeps the system's default; a small one makes an unread peer fill at once.
    explicit RawPeer(uint16_t port, const std::string& from = "127.0.0.1", int receiveBuffer = 0) {
        fd_ = ConnectFrom(port, from, connected_, [receiveBuffer](int fd) {
            if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        });
    }
    ~RawPeer() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return connected_; }

    // Sends one message with its closing NUL; false once the connection has gone.
    bool Send(const std::string& message) { return SendBytes(message + '\0'); }
    bool SendBytes(const std::string& bytes) { return SendWhole(fd_, bytes); }

    // The next whole message, running the test's event loop until it is here; empty when none
    // came in time or the connection ended.
    std::string Next(int deadlineMs = 20000) {
        std::string message;
        RunUntil([&] { return Take(message) || ended_; }, deadlineMs);
        return message;
    }
    // Reads until the answer that a message changing nothing gets ("gg" with a name that cannot
    // be one): everything this peer sent before has then been handled. Empty when it never came.
    std::string Sync() {
        if (!Send("gg\x01\x01")) return {};
        for (std::string message = Next(); !message.empty(); message = Next())
            if (message == "aa出错！" || message == "ddname") return message;
        return {};
    }

    // The line drops: the connection ends with a reset, without the goodbye of a close.
    void Drop() {
        const linger abrupt{.l_onoff = 1, .l_linger = 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
        ::close(fd_);
        fd_ = -1;
        ended_ = true;
    }

    // True when a whole message has arrived, seen without running the test's event loop.
    bool HasMessage() { return ReadUntilWhole(); }

    // Reads and forgets whatever has arrived, without waiting: a client that takes everything it
    // is sent. False once the connection has ended.
    bool Discard() {
        buffer_.clear();
        for (char chunk[16384];;) {
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got > 0) continue;
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ended_ = true;
            return !ended_;
        }
    }

    // True once the server has closed the connection, seen without reading what waits unread.
    bool Ended() {
        pollfd p{fd_, POLLRDHUP, 0};
        return ended_ || (::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0);
    }

private:
    // A whole message from what has arrived, reading without waiting.
    bool Take(std::string& message) {
        if (!ReadUntilWhole()) return false;
        const size_t end = buffer_.find('\0');
        message = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
    }
    // Reads what has arrived until a whole message is at hand (and no further, so that what a
    // test leaves unread stays with the system); false when none is yet.
    bool ReadUntilWhole() {
        while (buffer_.find('\0') == std::string::npos) {
            char chunk[16384];
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ended_ = true;
            if (got <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(got));
        }
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool ended_ = false;
    std::string buffer_;
};

}  // namespace lc::testing
