#pragma once
// Opens a web address or a file beside the program in the user's browser. Addresses are GBK
// (a file name may be Chinese); a relative file name is taken from the run directory.
#include <functional>
#include <string>
#include <vector>

namespace lc {

class LinkLauncher {
public:
    virtual ~LinkLauncher() = default;
    // Hands the address to the system's opener and returns at once. notOpened runs on the
    // launcher's (the window) thread when no program opens it: nothing could be started (no
    // opener, a bad address), or the opener said that it failed (no browser, say). That may be
    // before Open returns or some time later; it is never called once the launcher is gone.
    virtual void Open(const std::string& address, std::function<void()> notOpened) = 0;
};

// Records the addresses instead of opening them, for tests; SetOpens(false) plays a machine
// where nothing opens them.
class RecordingLinkLauncher : public LinkLauncher {
public:
    void Open(const std::string& address, std::function<void()> notOpened) override {
        opened_.push_back(address);
        if (!opens_ && notOpened) notOpened();
    }
    const std::vector<std::string>& Opened() const { return opened_; }
    void SetOpens(bool opens) { opens_ = opens; }

private:
    std::vector<std::string> opened_;
    bool opens_ = true;
};

}  // namespace lc
