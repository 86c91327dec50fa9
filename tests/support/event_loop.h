#pragma once
// Runs the Qt event loop of the test until a condition holds. The deadline only keeps a broken
// build from hanging; tests check what arrived, never how fast.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace lc::testing {

inline bool RunUntil(const std::function<bool()>& done, int deadlineMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadlineMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A time-out of the program under test, on the real clock, that an honest step of a few turns of
// the test's event loop must beat and a failing step waits out: several times the longest a
// loaded machine has been seen to keep a process from running (under half a second), and short
// enough to wait out a few times in a test. Where the program takes a clock of its own, tests move
// that instead.
inline constexpr int kStepTimeOutMs = 1500;

}  // namespace lc::testing
