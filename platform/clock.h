#pragma once
// The wall clock behind an interface, so that tests set the time they need.
#include <cstdint>

namespace lc {

struct WallTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime Now() const = 0;
    // Milliseconds from an arbitrary start, never going back.
    virtual int64_t SteadyMs() const = 0;
};

class SystemClock : public Clock {
public:
    WallTime Now() const override;
    int64_t SteadyMs() const override;
};

// A clock that stands still until a test moves it.
class FixedClock : public Clock {
public:
    explicit FixedClock(WallTime now = {}) : now_(now) {}
    WallTime Now() const override { return now_; }
    int64_t SteadyMs() const override { return steadyMs_; }
    void Set(WallTime now) { now_ = now; }
    void AdvanceMs(int64_t ms) { steadyMs_ += ms; }

private:
    WallTime now_;
    int64_t steadyMs_ = 0;
};

}  // namespace lc
