#pragma once
// The threads started off the window thread (message workers, the chat broadcast), kept so
// that teardown can await them before the world state they use goes away.
#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

#include "platform/thread.h"

namespace lc {

class ThreadTracker {
public:
    ThreadTracker() = default;
    ThreadTracker(const ThreadTracker&) = delete;
    ThreadTracker& operator=(const ThreadTracker&) = delete;
    ~ThreadTracker() { StopAndJoin(); }

    // Starts routine on a new thread (under the fatal-error guard). Refused once stopping has
    // begun: then nothing runs and the result is false.
    bool Start(std::function<void()> routine);
    // Threads started and not yet ended.
    int RunningCount() const;
    // Refuses new threads and waits for every thread started, also those that the awaited
    // threads start themselves. Must not be called while holding a lock those threads take.
    void StopAndJoin();
    bool Stopping() const;
    // Requested when stopping begins: a thread that waits for work wakes on it and ends.
    std::stop_token StopToken() const;
    // Accepts new threads again (a world built anew).
    void Restart();

private:
    void ReapEnded();  // callers hold mutex_

    mutable std::mutex mutex_;
    std::vector<ThreadHandle> threads_;
    bool stopping_ = false;
    std::stop_source stopSource_;
};

}  // namespace lc
