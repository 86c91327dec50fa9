#pragma once
// The game's 15-bit pseudo-random generator. Seedable, so that a test names its seed and
// every draw after it is repeatable. One generator per instance; not shared across threads
// without the world lock.
#include <cstdint>

namespace lc {

class Random15 {
public:
    explicit Random15(uint32_t seed = 1) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    // 0..32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fff);
    }
    // A number from low to high, both included (high < low gives low).
    int Range(int low, int high) {
        if (high <= low) return low;
        return low + Next() % (high - low + 1);
    }

private:
    uint32_t state_;
};

}  // namespace lc
