#pragma once
// A thread whose end can be awaited with a time-out ("wait up to N ms for a thread").
// The routine runs under the fatal-error guard. The destructor joins: no thread outlives its handle.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lc {

class ThreadHandle {
public:
    ThreadHandle() = default;
    ThreadHandle(ThreadHandle&&) noexcept = default;
    ThreadHandle& operator=(ThreadHandle&& other) noexcept;
    ~ThreadHandle() { Join(); }

    static ThreadHandle Start(std::function<void()> routine);

    // True when the thread has ended (or none was started) within ms milliseconds.
    bool Wait(int ms) const;
    bool Running() const;
    bool Started() const { return thread_.joinable(); }
    void Join();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace lc
