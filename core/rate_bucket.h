#pragma once
// How fast one sender may go: up to `burst` at once, then `perSecond` on average; what comes
// faster is refused. A fresh bucket is full.
#include <algorithm>
#include <cstdint>

namespace lc {

struct RateBucket {
    double spent = 0;
    int64_t lastMs = 0;

    // Takes one, unless the sender has none left at nowMs (a steady clock's milliseconds).
    bool Take(int64_t nowMs, int burst, double perSecond) {
        spent = std::max(0.0, spent - static_cast<double>(std::max<int64_t>(0, nowMs - lastMs)) * perSecond / 1000.0);
        lastMs = std::max(lastMs, nowMs);
        if (spent + 1 > burst) return false;
        spent += 1;
        return true;
    }

    bool operator==(const RateBucket&) const = default;
};

}  // namespace lc
