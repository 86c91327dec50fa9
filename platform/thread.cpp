/*
 * Start runs the routine under GuardEvent on a std::thread, which then sets the shared done flag
 * under the mutex and wakes waiters. Wait waits on that flag with a time-out, without joining.
 * Join, used by the destructor and by move assignment before it takes the other's thread, joins
 * unless called on the thread itself.
 */
#include "platform/thread.h"

#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/runtime_error.h"

namespace lc {

ThreadHandle& ThreadHandle::operator=(ThreadHandle&& other) noexcept {
    if (this != &other) {
        Join();
        state_ = std::move(other.state_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

ThreadHandle ThreadHandle::Start(std::function<void()> routine) {
    ThreadHandle handle;
    handle.state_ = std::make_shared<State>();
    handle.thread_ = std::thread([state = handle.state_, routine = std::move(routine)] {
        GuardEvent(routine);
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->ended.notify_all();
    });
    return handle;
}

bool ThreadHandle::Wait(int ms) const {
    if (!state_) return true;
    std::unique_lock lock(state_->mutex);
    return state_->ended.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [&] { return state_->done; });
}

bool ThreadHandle::Running() const { return !Wait(0); }

void ThreadHandle::Join() {
    if (thread_.joinable()) {
        // Joining itself would throw, so the thread is detached instead.
        if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
        else thread_.join();
    }
}

void LimitAllocatorArenas() {
#if defined(M_ARENA_MAX)
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace lc
