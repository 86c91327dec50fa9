#include "core/thread_tracker.h"

#include <algorithm>

namespace lc {

bool ThreadTracker::Start(std::function<void()> routine) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    ReapEnded();
    threads_.push_back(ThreadHandle::Start(std::move(routine)));
    return true;
}

int ThreadTracker::RunningCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(threads_.begin(), threads_.end(),
                                          [](const ThreadHandle& t) { return t.Running(); }));
}

void ThreadTracker::StopAndJoin() {
    std::vector<ThreadHandle> pending;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        stopSource_.request_stop();
        pending.swap(threads_);
    }
    // Joining outside the lock: a running thread may still call Start (and be refused).
    for (ThreadHandle& thread : pending) thread.Join();
}

bool ThreadTracker::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void ThreadTracker::Restart() {
    std::lock_guard lock(mutex_);
    stopping_ = false;
    stopSource_ = std::stop_source();
}

std::stop_token ThreadTracker::StopToken() const {
    std::lock_guard lock(mutex_);
    return stopSource_.get_token();
}

void ThreadTracker::ReapEnded() {
    // Joining an ended thread returns at once; this keeps the list short on a busy server.
    std::erase_if(threads_, [](ThreadHandle& t) {
        if (t.Running()) return false;
        t.Join();
        return true;
    });
}

}  // namespace lc
