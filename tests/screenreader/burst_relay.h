#pragma once
// A relay between the program and the game's server on loopback that can put a burst of its own
// into what the server sends, in one write, followed by a watcher's request: the program answers
// that once it has dealt with everything before it, and the relay keeps the answer (the server
// never asked) and the time it came. It can hold back the end of the connection when the server
// closes, for as long as a test wants, after everything the server sent before it. Everything
// else goes through unchanged, both ways.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lc::testing {

class BurstRelay {
public:
    using Clock = std::chrono::steady_clock;

    BurstRelay() = default;
    BurstRelay(const BurstRelay&) = delete;
    BurstRelay& operator=(const BurstRelay&) = delete;
    ~BurstRelay() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : {listener_, client_, server_, wake_[0], wake_[1]})
            if (fd >= 0) ::close(fd);
    }

    // Listens on a free port of 127.0.0.1 for the program, which it joins to the server's port.
    bool Start(uint16_t serverPort) {
        serverPort_ = serverPort;
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(wake_) != 0)
            return false;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    uint16_t Port() const { return port_; }
    bool Joined() const { return joined_; }

    // From now on an end of the connection from the server waits here, until LetTheCloseGo:
    // the program has all that the server sent before it, and the connection stays open.
    void HoldTheClose() { closeHeld_ = true; }
    void LetTheCloseGo() {
        closeHeld_ = false;
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &wake, 1);
    }
    // The program has closed the connection (after the server's end, or of its own).
    bool ProgramClosed() const { return programClosed_; }

    // Sends the messages (each with its closing NUL) to the program in one write after what the
    // server has sent so far, then a watcher's request. When: the time it was handed over.
    Clock::time_point Burst(const std::string& framedMessages) {
        std::lock_guard lock(mutex_);
        toClient_ += framedMessages;
        toClient_ += std::string("dddd    12") + '\0';
        ++burstsSent_;
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &wake, 1);
        return sentAt_ = Clock::now();
    }
    // When the program answered the last burst's request; none while it has not.
    std::optional<Clock::time_point> Answered() const {
        std::lock_guard lock(mutex_);
        if (burstsAnswered_ < burstsSent_) return std::nullopt;
        return answeredAt_;
    }

private:
    void Run() {
        while (!stopping_ && client_ < 0) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) client_ = ::accept(listener_, nullptr, nullptr);
        }
        if (stopping_) return;
        server_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(serverPort_);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(server_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return;
        for (int fd : {client_, server_}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        joined_ = true;
        std::string toServer, fromClient;
        bool endPassedOn = false;
        while (!stopping_) {
            bool clientWaits, serverWaits;
            {
                std::lock_guard lock(mutex_);
                clientWaits = !toClient_.empty();
            }
            serverWaits = !toServer.empty();
            // The server's end goes on once all it sent before has; the program then closes too.
            if (serverClosed_ && !clientWaits && !closeHeld_ && !endPassedOn) endPassedOn = ::shutdown(client_, SHUT_WR) == 0;
            // A server that has closed is not looked at again.
            pollfd p[3] = {{client_, static_cast<short>(POLLIN | (clientWaits ? POLLOUT : 0)), 0},
                           {serverClosed_ ? -1 : server_, static_cast<short>(POLLIN | (serverWaits ? POLLOUT : 0)), 0},
                           {wake_[0], POLLIN, 0}};
            if (::poll(p, 3, 100) <= 0) continue;
            char buffer[65536];
            if (p[2].revents & POLLIN) [[maybe_unused]] const ssize_t drained = ::read(wake_[0], buffer, sizeof buffer);
            if (p[1].revents & (POLLIN | POLLHUP)) {
                const ssize_t got = ::read(server_, buffer, sizeof buffer);
                if (got == 0 || (got < 0 && errno != EAGAIN)) {
                    serverClosed_ = true;
                    continue;
                }
                std::lock_guard lock(mutex_);
                if (got > 0) toClient_.append(buffer, static_cast<size_t>(got));
            }
            if (p[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t got = ::read(client_, buffer, sizeof buffer);
                if (got == 0 || (got < 0 && errno != EAGAIN)) {
                    programClosed_ = true;
                    break;
                }
                if (got > 0) fromClient.append(buffer, static_cast<size_t>(got));
                // Whole messages: the answer to the relay's own request stays here.
                for (size_t end; (end = fromClient.find('\0')) != std::string::npos; fromClient.erase(0, end + 1)) {
                    std::lock_guard lock(mutex_);
                    if (fromClient.starts_with("kk") && burstsAnswered_ < burstsSent_) {
                        ++burstsAnswered_;
                        answeredAt_ = Clock::now();
                    } else {
                        toServer.append(fromClient, 0, end + 1);
                    }
                }
            }
            if (p[0].revents & POLLOUT) {
                std::lock_guard lock(mutex_);
                const ssize_t sent = ::send(client_, toClient_.data(), toClient_.size(), MSG_NOSIGNAL);
                if (sent > 0) toClient_.erase(0, static_cast<size_t>(sent));
            }
            if (p[1].revents & POLLOUT) {
                const ssize_t sent = ::send(server_, toServer.data(), toServer.size(), MSG_NOSIGNAL);
                if (sent > 0) toServer.erase(0, static_cast<size_t>(sent));
            }
        }
        ::shutdown(client_, SHUT_RDWR);
        ::shutdown(server_, SHUT_RDWR);
    }

    uint16_t serverPort_ = 0;
    uint16_t port_ = 0;
    int listener_ = -1, client_ = -1, server_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> joined_{false};
    std::atomic<bool> closeHeld_{false}, serverClosed_{false}, programClosed_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string toClient_;
    int burstsSent_ = 0, burstsAnswered_ = 0;
    Clock::time_point sentAt_, answeredAt_;
};

}  // namespace lc::testing
