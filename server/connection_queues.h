#pragma once
// The work of a server's connections, handled off the window thread: one queue per connection,
// drained in arrival order by one worker thread at a time, so that two messages of one player
// are never handled at once or out of order, while different players are served side by side.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/thread_tracker.h"

namespace lc {

class ConnectionQueues : public std::enable_shared_from_this<ConnectionQueues> {
public:
    // Workers are started through threads, so that teardown awaits them. Own it by shared_ptr:
    // a worker keeps the queues alive while it drains.
    explicit ConnectionQueues(ThreadTracker& threads) : threads_(threads) {}

    // Queues work for the connection and starts a worker for it unless one is draining it.
    // Work that cannot start (teardown has begun) is dropped.
    void Post(const std::string& connection, std::function<void()> work);
    // Connections with work queued or running.
    int BusyCount() const;
    // While held, work is queued in order but not started (start-up still fills the world);
    // Release starts it.
    void Hold();
    void Release();

private:
    void StartWorker(const std::string& connection);
    void Drain(const std::string& connection);

    ThreadTracker& threads_;
    mutable std::mutex mutex_;
    // Present while a worker drains that connection's queue, or while held with work waiting.
    std::map<std::string, std::deque<std::function<void()>>> queues_;
    bool held_ = false;
};

}  // namespace lc
