#pragma once
// The game timer on a QTimer of the window thread. The period may be set from any thread
// (a fatal error on a server thread stops it); the timer itself changes on its own thread.
#include <QTimer>

#include <atomic>

#include "platform/game_timer.h"

namespace lc {

class QtGameTimer : public GameTimer {
public:
    QtGameTimer();
    void SetPeriod(int ms) override;
    int Period() const override { return period_.load(); }

private:
    void Apply(int ms);

    QTimer timer_;
    std::atomic<int> period_{0};
};

}  // namespace lc
