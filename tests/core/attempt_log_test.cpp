#include <gtest/gtest.h>

#include <string>

#include "core/attempt_log.h"

namespace lc {
namespace {

constexpr AttemptLimit kThreeAMinute{.most = 3, .windowMs = 60'000, .maxKeys = 4};

TEST(AttemptLog, AKeyTakesItsAttemptsWithinTheWindowAndAgainOnceTheyAge) {
    AttemptLog log;
    for (const int64_t at : {0, 10'000, 20'000}) EXPECT_TRUE(log.Take(kThreeAMinute, "a", at)) << at;
    EXPECT_FALSE(log.Take(kThreeAMinute, "a", 59'999));
    EXPECT_TRUE(log.Take(kThreeAMinute, "b", 59'999));  // another key is counted apart
    // The first attempt leaves the window at 60 s: one more is allowed, and no other.
    EXPECT_TRUE(log.Take(kThreeAMinute, "a", 60'000));
    EXPECT_FALSE(log.Take(kThreeAMinute, "a", 69'999));
    log.Forget("a");
    EXPECT_FALSE(log.Exhausted(kThreeAMinute, "a", 69'999));
}

TEST(AttemptLog, CountingWithoutAskingKeepsOnlyTheNewestTimes) {
    AttemptLog log;
    for (int i = 0; i < 1000; ++i) log.Count(kThreeAMinute, "a", 0);
    EXPECT_TRUE(log.Exhausted(kThreeAMinute, "a", 59'999));
    EXPECT_FALSE(log.Exhausted(kThreeAMinute, "a", 60'000));
}

// Past its keys a new key is let in: the key whose last attempt is the oldest is forgotten, so
// that a flood of keys never shuts anyone out; a key still in use keeps its count.
TEST(AttemptLog, AFullLogForgetsItsOldestKeyRatherThanRefuse) {
    AttemptLog log;
    for (const char* key : {"a", "b", "c", "d"}) EXPECT_TRUE(log.Take(kThreeAMinute, key, 0));
    log.Count(kThreeAMinute, "a", 10'000);
    log.Count(kThreeAMinute, "a", 10'000);
    EXPECT_TRUE(log.Exhausted(kThreeAMinute, "a", 20'000));
    EXPECT_FALSE(log.Exhausted(kThreeAMinute, "e", 20'000));
    EXPECT_TRUE(log.Take(kThreeAMinute, "e", 20'000));
    EXPECT_EQ(log.KeyCount(), 4u);
    EXPECT_EQ(log.Attempts(kThreeAMinute, "b", 20'000), 0);  // the oldest, forgotten
    EXPECT_TRUE(log.Exhausted(kThreeAMinute, "a", 20'000));  // the busiest, kept
    EXPECT_EQ(log.Newest("a"), 10'000);
    // Keys whose times have all aged go first.
    EXPECT_TRUE(log.Take(kThreeAMinute, "f", 65'000));
    EXPECT_EQ(log.KeyCount(), 3u);
    EXPECT_EQ(log.Newest("c"), std::nullopt);
}

}  // namespace
}  // namespace lc
