#pragma once
// The game's wire over a plain blocking socket, for peers that tests and benchmarks play by hand:
// a send waits until the system has taken every byte, and a read waits until a whole NUL-ended
// message has come, the connection has ended, or the socket's receive time-out (SO_RCVTIMEO) has
// passed.
#include <sys/socket.h>

#include <string>
#include <string_view>

namespace lc::testing {

// False once the connection has gone.
inline bool SendWhole(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

// Whole messages from one connection, in order.
class MessageReader {
public:
    // The next whole message; empty when the connection ended or the time-out passed.
    std::string Next(int fd) {
        for (;;) {
            const size_t end = buffer_.find('\0');
            if (end != std::string::npos) {
                std::string message = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return message;
            }
            char chunk[8192];
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0) return {};
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

private:
    std::string buffer_;
};

}  // namespace lc::testing
