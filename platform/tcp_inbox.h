#pragma once
// The receiving side of one connection: whole messages in arrival order. A handler may re-enter
// the event loop (a modal dialog) while a later read arrives; the outer delivery hands on what
// waits once the handler is done, so the order always holds. Whether a delivery is under way
// tells the reader to leave later bytes where they are until then, so that what waits stays
// within what one read brings.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/frame_splitter.h"

namespace lc {

class TcpInbox {
public:
    // Takes the bytes of one read; false when a message grew too long (close the connection).
    // Once closed it keeps nothing.
    bool Take(std::string_view bytes) {
        if (closed_) return true;
        FrameSplitter::Result result = splitter_.Feed(bytes);
        for (std::string& message : result.messages) queue_.push_back(std::move(message));
        return !result.overflow;
    }

    // A delivery is under way (its handler may have opened a box).
    bool Delivering() const { return delivering_; }
    // Bytes taken and not yet handed on: queued messages and an unfinished one.
    size_t Held() const {
        size_t held = splitter_.Pending();
        for (const std::string& message : queue_) held += message.size();
        return held;
    }

    // Hands queued messages to deliver one by one, unless a delivery further up the stack is
    // already doing so. The caller keeps the inbox alive for the call (deliver may drop the
    // connection).
    template <class Deliver>
    void DeliverAll(Deliver&& deliver) {
        if (delivering_) return;
        delivering_ = true;
        while (!queue_.empty() && !closed_) {
            std::string message = std::move(queue_.front());
            queue_.pop_front();
            deliver(message);
        }
        delivering_ = false;
    }

    // Take and DeliverAll in one; false when a message grew too long.
    template <class Deliver>
    bool Receive(std::string_view bytes, Deliver&& deliver) {
        const bool fits = Take(bytes);
        DeliverAll(deliver);
        return fits;
    }

    // No more deliveries once the connection is gone or going, and what waits is dropped.
    void Close() {
        closed_ = true;
        queue_.clear();
    }

private:
    FrameSplitter splitter_;
    std::deque<std::string> queue_;
    bool delivering_ = false;
    bool closed_ = false;
};

}  // namespace lc
