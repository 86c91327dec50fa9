#include "server/connection_queues.h"

#include <vector>

#include "platform/runtime_error.h"

namespace lc {

void ConnectionQueues::Post(const std::string& connection, std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        auto [queue, fresh] = queues_.try_emplace(connection);
        queue->second.push_back(std::move(work));
        if (!fresh || held_) return;  // its worker takes it in turn, or Release starts one
    }
    StartWorker(connection);
}

void ConnectionQueues::StartWorker(const std::string& connection) {
    const bool started = threads_.Start([self = shared_from_this(), connection] { self->Drain(connection); });
    if (!started) {
        std::lock_guard lock(mutex_);
        queues_.erase(connection);
    }
}

void ConnectionQueues::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void ConnectionQueues::Release() {
    std::vector<std::string> waiting;
    {
        std::lock_guard lock(mutex_);
        if (!held_) return;
        held_ = false;
        for (const auto& [connection, work] : queues_) waiting.push_back(connection);
    }
    for (const std::string& connection : waiting) StartWorker(connection);
}

int ConnectionQueues::BusyCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queues_.size());
}

void ConnectionQueues::Drain(const std::string& connection) {
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            auto queue = queues_.find(connection);
            if (queue->second.empty()) {
                queues_.erase(queue);
                return;
            }
            work = std::move(queue->second.front());
            queue->second.pop_front();
        }
        // A fatal error in one item is reported, and the connection's later work still runs.
        GuardEvent(work);
    }
}

}  // namespace lc
