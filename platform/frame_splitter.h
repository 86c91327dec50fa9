#pragma once
// Message framing on a TCP stream: every message ends with one NUL byte. The splitter keeps the
// bytes of an unfinished message across reads and hands on whole messages only.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

class FrameSplitter {
public:
    // The longest message a connection may carry, terminator not counted.
    static constexpr size_t kMaxMessage = 64 * 1024;

    struct Result {
        std::vector<std::string> messages;  // the whole messages completed by this read, in order
        bool overflow = false;              // a message grew past kMaxMessage: close the connection
    };

    // Takes the bytes of one read. Empty messages (two NULs in a row) carry nothing and are
    // skipped. After an overflow the splitter takes nothing more.
    Result Feed(std::string_view bytes);

    // Bytes of an unfinished message held for the next read.
    size_t Pending() const { return pending_.size(); }

    // The bytes to send for one message; false when it cannot travel whole (it holds a NUL, or
    // is longer than kMaxMessage).
    static bool CanFrame(std::string_view message);
    static std::string Frame(std::string_view message);

private:
    std::string pending_;
    bool overflowed_ = false;
};

}  // namespace lc
