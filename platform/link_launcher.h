#pragma once
// Opens a web address or a file beside the program in the user's browser. Addresses are GBK
// (a file name may be Chinese); a relative file name is taken from the run directory.
#include <string>
#include <vector>

namespace lc {

class LinkLauncher {
public:
    virtual ~LinkLauncher() = default;
    // False when nothing could be started to open it (no browser, say).
    virtual bool Open(const std::string& address) = 0;
};

// Records the addresses instead of opening them, for tests; SetOpens(false) plays a machine
// where nothing opens them.
class RecordingLinkLauncher : public LinkLauncher {
public:
    bool Open(const std::string& address) override {
        opened_.push_back(address);
        return opens_;
    }
    const std::vector<std::string>& Opened() const { return opened_; }
    void SetOpens(bool opens) { opens_ = opens; }

private:
    std::vector<std::string> opened_;
    bool opens_ = true;
};

}  // namespace lc
