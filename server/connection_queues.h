#pragma once
// The work of a server's connections, handled off the window thread: one queue per connection,
// served in arrival order by one worker at a time, so that two messages of one player are never
// handled at once or out of order, while different players are served side by side. Workers are
// kept and reused: a message on an idle connection goes to a waiting worker, and a new thread
// starts only when every worker is busy (a handler may wait, on the world lock or a password
// hash, and should not hold up the others), up to a fixed number; past it, ready connections
// wait for the next free worker. A worker that has waited kIdleLinger for work ends.
//
// What one connection may have waiting is bounded: past kMaxWaitingBytes its work is refused,
// and the caller closes it. A connection that has gone keeps only its
// oldest waiting items, and its leaving is handled right after them.
#include <chrono>
#include <condition_variable>
#include <cstddef>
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
    // What one connection's waiting work may weigh: its messages, each counted with kItemCost
    // for what its work item holds besides the text. Hundreds of short messages, far more than
    // a person sends while the server is busy for a moment.
    static constexpr size_t kMaxWaitingBytes = 128 * 1024;
    static constexpr size_t kItemCost = 256;
    // What a player sent just before he closed is still handled; the rest of a flood is not.
    static constexpr int kKeptAtLeave = 4;
    static constexpr int kMaxWorkers = 32;

    // Workers are started through threads, so that teardown awaits them (and wakes those that
    // wait for work). Own it by shared_ptr: a worker keeps the queues alive.
    explicit ConnectionQueues(ThreadTracker& threads, int maxWorkers = kMaxWorkers)
        : threads_(threads), maxWorkers_(maxWorkers) {}

    // Queues work for the connection, a message of `bytes`; a worker takes it in turn. False,
    // and nothing queued, when the connection already has as much waiting as it may. Work that
    // no worker can take (teardown has begun) is dropped.
    bool Post(const std::string& connection, std::function<void()> work, size_t bytes = 0);
    // The connection has ended: of its waiting work only the oldest kKeptAtLeave items stay,
    // and leave runs after them. What is posted under the name afterwards is a new connection's.
    void PostLeave(const std::string& connection, std::function<void()> leave);
    // Connections with work queued or running.
    int BusyCount() const;
    // Items waiting (not running) for the connection.
    int WaitingCount(const std::string& connection) const;
    // The most items any connection has had waiting at once.
    int MostWaiting() const;
    // Worker threads alive, busy or waiting for work.
    int WorkerCount() const;
    // While held, work is queued in order but not started (start-up still fills the world);
    // Release starts it.
    void Hold();
    void Release();

private:
    struct Item {
        size_t bytes = 0;
        std::function<void()> work;
    };
    struct Queue {
        std::deque<Item> items;
        size_t bytes = 0;  // what the items waiting weigh
    };

    // Callers hold mutex_: the connection has work and no worker on it.
    void MakeReady(const std::string& connection);
    void Append(const std::string& connection, Item item);
    void Work(std::stop_token stop);

    ThreadTracker& threads_;
    const int maxWorkers_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    // Present while the connection has work queued or running (or held).
    std::map<std::string, Queue> queues_;
    // Connections with work that no worker is on, first come first served.
    std::deque<std::string> ready_;
    int workers_ = 0;
    int idle_ = 0;
    int mostWaiting_ = 0;
    bool held_ = false;
};

}  // namespace lc
