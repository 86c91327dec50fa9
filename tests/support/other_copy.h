#pragma once
// Another copy of the program in the same folder, in the middle of its own change to an INI file
// for as long as the test likes: it holds the file's lock (as every copy takes it), may write the
// file meanwhile, and lets go when told.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/ini_file.h"

namespace lc::testing {

class OtherCopy {
public:
    explicit OtherCopy(std::filesystem::path file) : file_(std::move(file)) {
        std::filesystem::path lock = file_;
        lock += ".lock";
        fd_ = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    ~OtherCopy() { LetGo(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // Its change: the file becomes text.
    void Writes(const std::string& text) { EXPECT_TRUE(WriteFileAtomically(file_, text, 0600)); }
    void LetGo() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace lc::testing
