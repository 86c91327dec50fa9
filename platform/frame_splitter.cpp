#include "platform/frame_splitter.h"

namespace lc {

FrameSplitter::Result FrameSplitter::Feed(std::string_view bytes) {
    Result result;
    if (overflowed_) {
        result.overflow = true;
        return result;
    }
    while (!bytes.empty()) {
        const size_t nul = bytes.find('\0');
        const size_t take = nul == std::string_view::npos ? bytes.size() : nul;
        if (pending_.size() + take > kMaxMessage) {
            // Refuse before buffering: a peer that never sends a NUL cannot make us hold more.
            overflowed_ = true;
            pending_.clear();
            pending_.shrink_to_fit();
            result.overflow = true;
            return result;
        }
        pending_.append(bytes.substr(0, take));
        if (nul == std::string_view::npos) break;
        if (!pending_.empty()) result.messages.push_back(std::move(pending_));
        pending_.clear();
        bytes.remove_prefix(nul + 1);
    }
    return result;
}

bool FrameSplitter::CanFrame(std::string_view message) {
    return message.size() <= kMaxMessage && message.find('\0') == std::string_view::npos;
}

std::string FrameSplitter::Frame(std::string_view message) {
    std::string framed;
    framed.reserve(message.size() + 1);
    framed.append(message);
    framed.push_back('\0');
    return framed;
}

}  // namespace lc
