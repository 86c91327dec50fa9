#pragma once
// Opens a web address or a file beside the program in the user's browser. Addresses are GBK
// (a file name may be Chinese); a relative file name is taken from the run directory.
#include <string>
#include <vector>

namespace lc {

class LinkLauncher {
public:
    virtual ~LinkLauncher() = default;
    virtual void Open(const std::string& address) = 0;
};

// Records the addresses instead of opening them, for tests.
class RecordingLinkLauncher : public LinkLauncher {
public:
    void Open(const std::string& address) override { opened_.push_back(address); }
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace lc
