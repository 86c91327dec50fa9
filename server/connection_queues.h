#pragma once
// The work of a server's connections, handled off the window thread: one queue per connection,
// served in arrival order by one worker at a time, so that two messages of one player are never
// handled at once or out of order, while different players are served side by side. Workers are
// kept and reused: a message on an idle connection goes to a waiting worker, and a new thread
// starts only when every worker is busy (a handler may wait long, on a slow peer or a password
// hash, and must not hold up the others). A worker that has waited kIdleLinger for work ends.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "core/thread_tracker.h"

namespace lc {

class ConnectionQueues : public std::enable_shared_from_this<ConnectionQueues> {
public:
    static constexpr std::chrono::seconds kIdleLinger{10};

    // Workers are started through threads, so that teardown awaits them (and wakes those that
    // wait for work). Own it by shared_ptr: a worker keeps the queues alive.
    explicit ConnectionQueues(ThreadTracker& threads) : threads_(threads) {}

    // Queues work for the connection; a worker takes it in turn. Work that no worker can take
    // (teardown has begun) is dropped.
    void Post(const std::string& connection, std::function<void()> work);
    // Connections with work queued or running.
    int BusyCount() const;
    // Worker threads alive, busy or waiting for work.
    int WorkerCount() const;
    // While held, work is queued in order but not started (start-up still fills the world);
    // Release starts it.
    void Hold();
    void Release();

private:
    // Callers hold mutex_: the connection has work and no worker on it.
    void MakeReady(const std::string& connection);
    void Work(std::stop_token stop);

    ThreadTracker& threads_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    // Present while the connection has work queued or running (or held).
    std::map<std::string, std::deque<std::function<void()>>> queues_;
    // Connections with work that no worker is on, first come first served.
    std::deque<std::string> ready_;
    int workers_ = 0;
    int idle_ = 0;
    bool held_ = false;
};

}  // namespace lc
