#pragma once
// Tests that flood a server with hundreds of connections or threads, and tests that measure how
// quickly or how leanly a server holds up, would measure each other if they ran at once on one
// machine. They take turns through a lock on a file that every test process shares; the lock goes
// with the process, however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace lc::testing {

class FloodTurn {
public:
    FloodTurn()
        : fd_(::open((std::filesystem::temp_directory_path() / "liecheng-flood-tests.lock").c_str(),
                     O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FloodTurn() {
        if (fd_ >= 0) ::close(fd_);
    }
    FloodTurn(const FloodTurn&) = delete;
    FloodTurn& operator=(const FloodTurn&) = delete;

private:
    int fd_;
};

}  // namespace lc::testing
