#pragma once
// The one game timer: a period in milliseconds (1000, 80; 0 stops it) and a tick handler.
// Setting a period restarts the count, as a window timer does.
#include <functional>
#include <utility>

#include "platform/runtime_error.h"

namespace lc {

class GameTimer {
public:
    virtual ~GameTimer() = default;
    virtual void SetPeriod(int ms) = 0;   // 0 or less stops the timer
    virtual int Period() const = 0;
    bool Running() const { return Period() > 0; }
    void OnTick(std::function<void()> tick) { tick_ = std::move(tick); }

protected:
    // One timer event; a fatal run-time error inside goes to the fatal handler.
    void Fire() {
        if (tick_) GuardEvent(tick_);
    }

private:
    std::function<void()> tick_;
};

// A timer that ticks only when a test calls Tick().
class ManualTimer : public GameTimer {
public:
    void SetPeriod(int ms) override { period_ = ms > 0 ? ms : 0; }
    int Period() const override { return period_; }
    // One event as the running timer raises it; a stopped timer raises none (false).
    bool Tick() {
        if (period_ <= 0) return false;
        Fire();
        return true;
    }

private:
    int period_ = 0;
};

}  // namespace lc
