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

// Caps the allocator at two arenas for the whole process. Message workers come and go with the
// load; with an arena each, freed memory stays spread over many arenas and the resident size of
// a server under a steady load creeps upward. The world lock serialises the handlers anyway, so
// the arenas they would contend on cost nothing measurable. Call first thing in main.
void LimitAllocatorArenas();

}  // namespace lc
