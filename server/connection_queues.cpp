#include "server/connection_queues.h"

#include <vector>

#include "platform/runtime_error.h"

namespace lc {

void ConnectionQueues::Post(const std::string& connection, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    auto [queue, fresh] = queues_.try_emplace(connection);
    queue->second.push_back(std::move(work));
    // Otherwise a worker is on it (or will be), or Release makes it ready.
    if (fresh && !held_) MakeReady(connection);
}

void ConnectionQueues::MakeReady(const std::string& connection) {
    ready_.push_back(connection);
    // Each waiting worker takes one ready connection.
    if (static_cast<int>(ready_.size()) <= idle_) {
        wake_.notify_one();
        return;
    }
    const std::stop_token stop = threads_.StopToken();
    if (threads_.Start([self = shared_from_this(), stop] { self->Work(stop); })) {
        ++workers_;
        return;
    }
    // Teardown has begun. A worker still alive takes the work before it ends; with none, it is dropped.
    if (workers_ > 0) return;
    ready_.pop_back();
    queues_.erase(connection);
}

void ConnectionQueues::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void ConnectionQueues::Release() {
    std::lock_guard lock(mutex_);
    if (!held_) return;
    held_ = false;
    std::vector<std::string> waiting;
    for (const auto& [connection, work] : queues_) waiting.push_back(connection);
    for (const std::string& connection : waiting) MakeReady(connection);
}

int ConnectionQueues::BusyCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queues_.size());
}

int ConnectionQueues::WorkerCount() const {
    std::lock_guard lock(mutex_);
    return workers_;
}

void ConnectionQueues::Work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (ready_.empty()) {
            ++idle_;
            const bool gotWork = wake_.wait_for(lock, stop, kIdleLinger, [&] { return !ready_.empty(); });
            --idle_;
            if (!gotWork) {  // teardown, or no work for a while
                --workers_;
                return;
            }
        }
        const std::string connection = std::move(ready_.front());
        ready_.pop_front();
        auto queue = queues_.find(connection);
        std::function<void()> work = std::move(queue->second.front());
        queue->second.pop_front();
        lock.unlock();
        // A fatal error in one item is reported, and the connection's later work still runs.
        GuardEvent(work);
        work = nullptr;  // what the work holds goes before the lock is taken again
        lock.lock();
        // One item at a time: a connection with more waits behind the others that are ready.
        queue = queues_.find(connection);
        if (queue->second.empty()) queues_.erase(queue);
        else ready_.push_back(connection);
    }
}

}  // namespace lc
