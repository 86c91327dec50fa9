#include "server/connection_queues.h"

#include <algorithm>
#include <vector>

#include "platform/runtime_error.h"

namespace lc {

bool ConnectionQueues::Post(const std::string& connection, std::function<void()> work, size_t bytes) {
    std::lock_guard lock(mutex_);
    const size_t weight = kItemCost + bytes;
    if (const auto found = queues_.find(connection); found != queues_.end() && found->second.bytes + weight > kMaxWaitingBytes)
        return false;
    Append(connection, Item{weight, std::move(work)});
    return true;
}

void ConnectionQueues::PostLeave(const std::string& connection, std::function<void()> leave) {
    std::lock_guard lock(mutex_);
    if (const auto found = queues_.find(connection); found != queues_.end()) {
        Queue& queue = found->second;
        while (static_cast<int>(queue.items.size()) > kKeptAtLeave) {
            queue.bytes -= queue.items.back().bytes;
            queue.items.pop_back();
        }
    }
    Append(connection, Item{kItemCost, std::move(leave)});
}

void ConnectionQueues::Append(const std::string& connection, Item item) {
    auto [found, fresh] = queues_.try_emplace(connection);
    Queue& queue = found->second;
    queue.bytes += item.bytes;
    queue.items.push_back(std::move(item));
    mostWaiting_ = std::max(mostWaiting_, static_cast<int>(queue.items.size()));
    // Otherwise a worker is on it (or will be), or Release makes it ready.
    if (fresh && !held_) MakeReady(connection);
}

void ConnectionQueues::MakeReady(const std::string& connection) {
    ready_.push_back(connection);
    // Each waiting worker takes one ready connection; with every worker busy and no room for
    // another, the connection waits its turn.
    if (static_cast<int>(ready_.size()) <= idle_) {
        wake_.notify_one();
        return;
    }
    if (workers_ >= maxWorkers_) return;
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
    for (const auto& [connection, queue] : queues_) waiting.push_back(connection);
    for (const std::string& connection : waiting) MakeReady(connection);
}

int ConnectionQueues::BusyCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queues_.size());
}

int ConnectionQueues::WaitingCount(const std::string& connection) const {
    std::lock_guard lock(mutex_);
    const auto found = queues_.find(connection);
    return found == queues_.end() ? 0 : static_cast<int>(found->second.items.size());
}

int ConnectionQueues::MostWaiting() const {
    std::lock_guard lock(mutex_);
    return mostWaiting_;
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
        Item item = std::move(queue->second.items.front());
        queue->second.items.pop_front();
        queue->second.bytes -= item.bytes;
        lock.unlock();
        // A fatal error in one item is reported, and the connection's later work still runs.
        GuardEvent(item.work);
        item.work = nullptr;  // what the work holds goes before the lock is taken again
        lock.lock();
        // One item at a time: a connection with more waits behind the others that are ready.
        queue = queues_.find(connection);
        if (queue->second.items.empty()) queues_.erase(queue);
        else ready_.push_back(connection);
    }
}

}  // namespace lc
