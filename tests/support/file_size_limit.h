#pragma once
// While this lives, no file this process writes may grow past a few bytes: a write past them
// fails (EFBIG) as it does on a full disk, for root as for anyone. The signal such a write
// raises is ignored meanwhile, so that the write fails instead of ending the process.
#include <sys/resource.h>

#include <csignal>

namespace lc::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes = 8) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Set() const { return set_; }

private:
    rlimit saved_{};
    void (*signal_)(int) = SIG_DFL;
    bool set_ = false;
};

}  // namespace lc::testing
