#pragma once
#include <functional>
#include <memory>

namespace lc {

// SIGTERM, SIGINT and SIGHUP, caught for as long as this object lives. The handler only writes
// the signal's number into a pipe; the thread that made the object (the window thread) reads
// it through its Qt event loop and calls onSignal there, where the game may save. One at a
// time; at its end the signals' default handling comes back.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void(int signal)> onSignal);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lc
