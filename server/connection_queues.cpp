#include "server/connection_queues.h"

#include "platform/runtime_error.h"

namespace lc {

void ConnectionQueues::Post(const std::string& connection, std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        auto [queue, fresh] = queues_.try_emplace(connection);
        queue->second.push_back(std::move(work));
        if (!fresh) return;  // its worker takes it in turn
    }
    const bool started = threads_.Start([self = shared_from_this(), connection] { self->Drain(connection); });
    if (!started) {
        std::lock_guard lock(mutex_);
        queues_.erase(connection);
    }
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
