#pragma once
// How fast one sender may go: up to `burst` at once, then `perSecond` on average; what comes
// faster is refused. A fresh bucket is full.
#include <algorithm>
#include <cstdint>

namespace lc {

struct RateBucket {
    double spent = 0;
    int64_t lastMs = 0;

    // Takes cost, unless the sender has not that much left at nowMs (a steady clock's
    // milliseconds).
    bool Take(int64_t nowMs, int burst, double perSecond, int cost = 1) {
        spent = std::max(0.0, spent - static_cast<double>(std::max<int64_t>(0, nowMs - lastMs)) * perSecond / 1000.0);
        lastMs = std::max(lastMs, nowMs);
        if (spent + cost > burst) return false;
        spent += cost;
        return true;
    }

    bool operator==(const RateBucket&) const = default;
};

}  // namespace lc
