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

}  // namespace lc::testing
