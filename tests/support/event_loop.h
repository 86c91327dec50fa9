#pragma once
// Runs the Qt event loop of the test until a condition holds. The deadline only keeps a broken
// build from hanging; tests check what arrived, never how fast.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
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

// A time-out for the program under test where an honest step of a few turns of the test's event
// loop must come first: leastMs, or, on a machine that runs slowly now, five times what twenty
// turns of the loop take (the control, measured in the same run when asked), so that the step
// wins its race however busy the machine is.
inline int LoopTimeOutMs(int leastMs) {
    constexpr int kTurns = 20;
    QElapsedTimer clock;
    clock.start();
    int turns = 0;
    QObject turning;  // what is still posted goes with it
    std::function<void()> turn = [&] {
        if (++turns < kTurns) QTimer::singleShot(0, &turning, turn);
    };
    QTimer::singleShot(0, &turning, turn);
    RunUntil([&] { return turns >= kTurns; });
    return static_cast<int>(std::max<qint64>(leastMs, 5 * clock.elapsed()));
}

}  // namespace lc::testing
