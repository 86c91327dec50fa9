#pragma once
// A file this process may write but not read, as a player's settings file can be left by a
// chmod or a copy from another account. Its mode lets its owner only write it; for as long as
// this lives, the thread that made it also gives up the right to pass over a file's mode, which
// root has (threads it starts meanwhile inherit that), so the file is unreadable for root too.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lc::testing {

class UnreadableFile {
public:
    UnreadableFile(std::filesystem::path file, const std::string& text) : file_(std::move(file)) {
        std::ofstream(file_, std::ios::binary) << text;
        ::chmod(file_.c_str(), 0200);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~UnreadableFile() {
        if (lowered_) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &header, saved_);
        }
        ::chmod(file_.c_str(), 0600);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // What the file holds now, read past its mode.
    std::string Text() const {
        ::chmod(file_.c_str(), 0600);
        std::ifstream in(file_, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ::chmod(file_.c_str(), 0200);
        return text;
    }
    // True when this process really cannot read it now.
    bool Unreadable() const { return !std::ifstream(file_).is_open(); }

private:
    std::filesystem::path file_;
    __user_cap_data_struct saved_[2] = {};
    bool lowered_ = false;
};

}  // namespace lc::testing
