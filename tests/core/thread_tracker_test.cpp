#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "core/thread_tracker.h"

namespace lc {
namespace {

TEST(ThreadTracker, StopAndJoinAwaitsThreadsStartedByThreads) {
    ThreadTracker tracker;
    std::atomic<int> ran{0};
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    ASSERT_TRUE(tracker.Start([&, go] {
        go.wait();
        ++ran;
        // A thread started before teardown began and still running may try to start more.
        tracker.Start([&] { ++ran; });
    }));
    EXPECT_EQ(tracker.RunningCount(), 1);
    std::thread releaser([&] { release.set_value(); });
    tracker.StopAndJoin();
    releaser.join();
    EXPECT_GE(ran.load(), 1);
    EXPECT_EQ(tracker.RunningCount(), 0);
    EXPECT_TRUE(tracker.Stopping());
    EXPECT_FALSE(tracker.Start([&] { ++ran; }));
}

TEST(ThreadTracker, EndedThreadsAreReapedOnTheNextStart) {
    ThreadTracker tracker;
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(tracker.Start([] {}));
    tracker.StopAndJoin();
    EXPECT_EQ(tracker.RunningCount(), 0);
    tracker.Restart();
    EXPECT_TRUE(tracker.Start([] {}));
}

}  // namespace
}  // namespace lc
