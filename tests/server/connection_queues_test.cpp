/*
 * Tests ConnectionQueues, which runs posted work items for each connection name on worker threads
 * registered with a ThreadTracker. The tests check per-connection order with no overlap, the reuse
 * and cap of workers, the byte bound on waiting work, the cut made by PostLeave, Hold and Release,
 * and that StopAndJoin wakes idle workers and makes later posts drop. Each test waits through
 * Eventually for BusyCount to reach zero before asserting. Each ends with StopAndJoin, so no
 * worker outlives the locals its items capture by reference.
 */
#include "server/connection_queues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <thread>
#include <vector>

namespace lc {
namespace {

using namespace std::chrono_literals;

// How long a wait for what must come goes on: only a broken build waits that long, and a busy
// machine may take seconds over thousands of items.
constexpr auto kPatience = 60s;

// Waits until done() holds, or kPatience.
template <class Done>
bool Eventually(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // done() is checked once more after the loop, so the result reflects the final state even when
    // the deadline ended the wait.
    return done();
}

TEST(ConnectionQueues, EachConnectionInOrderAndNeverTwoOfItsItemsAtOnce) {
    ThreadTracker threads;
    auto queues = std::make_shared<ConnectionQueues>(threads);
    constexpr int kConnections = 12, kEach = 300;
    std::mutex mutex;
    std::map<std::string, std::vector<int>> seen;
    // Every name is entered in the map before any item is posted, so workers only touch existing
    // entries and never insert concurrently. Each counter holds how many of that connection's
    // items are inside the handler.
    std::map<std::string, std::atomic<int>> running;
    for (int c = 0; c < kConnections; ++c) running[std::to_string(c)] = 0;
    std::atomic<int> overlaps{0};
    for (int k = 0; k < kEach; ++k)
        for (int c = 0; c < kConnections; ++c) {
            const std::string name = std::to_string(c);
            queues->Post(name, [&, name, k] {
                // A nonzero count on entry means another item of the same connection is running.
                // The yield widens the window in which such an overlap would show.
                if (running[name]++ != 0) ++overlaps;
                std::this_thread::yield();
                {
                    // Items of different connections run on different workers at once, so the
                    // shared map needs the lock.
                    std::lock_guard lock(mutex);
                    seen[name].push_back(k);
                }
                --running[name];
            });
        }
    ASSERT_TRUE(Eventually([&] { return queues->BusyCount() == 0; }));
    EXPECT_EQ(overlaps.load(), 0);
    for (int c = 0; c < kConnections; ++c) {
        const std::vector<int>& order = seen[std::to_string(c)];
        ASSERT_EQ(order.size(), size_t{kEach});
        for (int k = 0; k < kEach; ++k) ASSERT_EQ(order[k], k) << "connection " << c;
    }
    threads.StopAndJoin();
}

TEST(ConnectionQueues, WorkersAreReusedAndASlowConnectionHoldsUpNoOther) {
    ThreadTracker threads;
    auto queues = std::make_shared<ConnectionQueues>(threads);
    // One message at a time on idle connections: the same worker serves them all.
    for (int k = 0; k < 200; ++k) {
        std::promise<void> done;
        // Seven names in turn, each posted only after the previous item finished and the queues
        // went idle, so a single worker suffices.
        queues->Post("p" + std::to_string(k % 7), [&] { done.set_value(); });
        done.get_future().wait();
        ASSERT_TRUE(Eventually([&] { return queues->BusyCount() == 0; }));
    }
    EXPECT_EQ(queues->WorkerCount(), 1);
    EXPECT_LE(threads.RunningCount(), 1);

    // A connection whose handler waits (a peer that does not answer) does not stall another.
    std::promise<void> unblock;
    std::shared_future<void> go = unblock.get_future().share();
    // The slow item holds its worker until unblock is set. "other" can run only on a second
    // worker.
    queues->Post("slow", [go] { go.wait(); });
    std::promise<void> other;
    queues->Post("other", [&] { other.set_value(); });
    EXPECT_EQ(other.get_future().wait_for(kPatience), std::future_status::ready);
    unblock.set_value();
    ASSERT_TRUE(Eventually([&] { return queues->BusyCount() == 0; }));
    threads.StopAndJoin();
}

TEST(ConnectionQueues, TeardownWakesWaitingWorkersAndLaterWorkIsDropped) {
    ThreadTracker threads;
    auto queues = std::make_shared<ConnectionQueues>(threads);
    std::atomic<int> ran{0};
    for (int c = 0; c < 5; ++c) queues->Post(std::to_string(c), [&] { ++ran; });
    ASSERT_TRUE(Eventually([&] { return queues->BusyCount() == 0; }));
    const auto start = std::chrono::steady_clock::now();
    threads.StopAndJoin();  // the workers wait for work, far short of their linger
    // If stopping had waited out the idle linger, it would take at least kIdleLinger, far more
    // than half of it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, ConnectionQueues::kIdleLinger / 2);
    EXPECT_EQ(queues->WorkerCount(), 0);
    // After StopAndJoin a post neither runs nor counts as busy, so ran stays at the first five.
    queues->Post("late", [&] { ++ran; });
    EXPECT_EQ(queues->BusyCount(), 0);
    EXPECT_EQ(ran.load(), 5);

    // A world built anew serves again.
    threads.Restart();
    std::promise<void> again;
    queues->Post("again", [&] { again.set_value(); });
    EXPECT_EQ(again.get_future().wait_for(kPatience), std::future_status::ready);
    threads.StopAndJoin();
}

// A connection whose worker is held up by its first item, so that what follows waits.
struct Blocked {
    std::promise<void> unblock;
    std::shared_future<void> go = unblock.get_future().share();
    std::atomic<int> started{0};
    std::function<void()> Item() {
        // Each item captures its own copy of the shared future. All items return together when
        // unblock is set, and started counts how many reached the wait.
        return [this, go = go] {
            ++started;
            go.wait();
        };
    }
};

TEST(ConnectionQueues, WaitingWorkPastItsBoundIsRefusedForThatConnectionAlone) {
    ThreadTracker threads;
    auto queues = std::make_shared<ConnectionQueues>(threads);
    Blocked blocked;
    ASSERT_TRUE(queues->Post("flood", blocked.Item()));
    ASSERT_TRUE(queues->Post("big", blocked.Item()));
    // Both connections are stuck in their first item before more is posted, so everything posted
    // after this waits instead of running.
    ASSERT_TRUE(Eventually([&] { return blocked.started == 2; }));
    std::atomic<int> ran{0};
    // Short messages, as many as their weight allows.
    constexpr size_t kShort = 10;
    // Each waiting item weighs kItemCost plus its stated size. So `fit` items of 10 bytes fit
    // within kMaxWaitingBytes, and one more is refused.
    const int fit = static_cast<int>(ConnectionQueues::kMaxWaitingBytes / (ConnectionQueues::kItemCost + kShort));
    for (int k = 0; k < fit; ++k) ASSERT_TRUE(queues->Post("flood", [&] { ++ran; }, kShort)) << k;
    EXPECT_FALSE(queues->Post("flood", [&] { ++ran; }, kShort));
    EXPECT_EQ(queues->WaitingCount("flood"), fit);
    // Long ones: two halves, and nothing more.
    const size_t half = ConnectionQueues::kMaxWaitingBytes / 2 - ConnectionQueues::kItemCost;
    EXPECT_TRUE(queues->Post("big", [&] { ++ran; }, half));
    EXPECT_TRUE(queues->Post("big", [&] { ++ran; }, half));
    EXPECT_FALSE(queues->Post("big", [&] { ++ran; }, 0));
    // Another connection is not touched.
    std::promise<void> other;
    EXPECT_TRUE(queues->Post("other", [&] { other.set_value(); }));
    EXPECT_EQ(other.get_future().wait_for(kPatience), std::future_status::ready);
    // Once it has caught up, the connection may send again.
    blocked.unblock.set_value();
    ASSERT_TRUE(Eventually([&] { return queues->BusyCount() == 0; }));
    // The `fit` flood items and the two big halves ran; the refused posts never did.
    EXPECT_EQ(ran.load(), fit + 2);
    EXPECT_TRUE(queues->Post("flood", [&] { ++ran; }, kShort));
    threads.StopAndJoin();
}

TEST(ConnectionQueues, ALeavingConnectionKeepsItsOldestWorkAndLeavesRightAfter) {
    ThreadTracker threads;
    auto queues = std::make_shared<ConnectionQueues>(threads);
    Blocked blocked;
    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](std::string what) {
        return [&, what] {
            std::lock_guard lock(mutex);
            order.push_back(what);
        };
    };
    ASSERT_TRUE(queues->Post("p", blocked.Item()));
    ASSERT_TRUE(Eventually([&] { return blocked.started == 1; }));
    // A hundred messages wait behind the blocked item. PostLeave keeps only the oldest
    // kKeptAtLeave of them and queues the leave item after them.
    for (int k = 0; k < 100; ++k) ASSERT_TRUE(queues->Post("p", note("m" + std::to_string(k)), 20));
    queues->PostLeave("p", note("left"));
    EXPECT_EQ(queues->WaitingCount("p"), ConnectionQueues::kKeptAtLeave + 1);
    // The same name again: a new connection, after the old one's leaving.
    ASSERT_TRUE(queues->Post("p", note("new")));
    blocked.unblock.set_value();
    ASSERT_TRUE(Eventually([&] { return queues->BusyCount() == 0; }));
    std::vector<std::string> expected;
    for (int k = 0; k < ConnectionQueues::kKeptAtLeave; ++k) expected.push_back("m" + std::to_string(k));
    expected.push_back("left");
    expected.push_back("new");
    // The dropped messages never run, and the new connection's item runs only after "left".
    EXPECT_EQ(order, expected);
    threads.StopAndJoin();
}

TEST(ConnectionQueues, WorkersAreBoundedAndReadyConnectionsWaitTheirTurn) {
    ThreadTracker threads;
    // The cap is 3 workers. Each of 20 connections gets a blocking item followed by a counting
    // item.
    auto queues = std::make_shared<ConnectionQueues>(threads, 3);
    Blocked blocked;
    std::atomic<int> ran{0};
    for (int c = 0; c < 20; ++c) {
        ASSERT_TRUE(queues->Post("c" + std::to_string(c), blocked.Item()));
        ASSERT_TRUE(queues->Post("c" + std::to_string(c), [&] { ++ran; }));
    }
    // Only three connections hold a worker while blocked; the other seventeen wait their turn. All
    // twenty counting items run once the block is released.
    EXPECT_EQ(queues->WorkerCount(), 3);
    EXPECT_LE(threads.RunningCount(), 3);
    blocked.unblock.set_value();
    ASSERT_TRUE(Eventually([&] { return queues->BusyCount() == 0; }));
    EXPECT_EQ(ran.load(), 20);
    EXPECT_LE(queues->WorkerCount(), 3);
    threads.StopAndJoin();
}

TEST(ConnectionQueues, HeldWorkStartsInOrderOnRelease) {
    ThreadTracker threads;
    auto queues = std::make_shared<ConnectionQueues>(threads);
    // While held, posts are queued but start no worker.
    queues->Hold();
    std::mutex mutex;
    std::vector<int> order;
    for (int k = 0; k < 20; ++k)
        queues->Post("early", [&, k] {
            std::lock_guard lock(mutex);
            order.push_back(k);
        });
    // Gives any worker started in spite of the hold time to show before the checks.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(queues->WorkerCount(), 0);
    EXPECT_TRUE(order.empty());
    queues->Release();
    ASSERT_TRUE(Eventually([&] { return queues->BusyCount() == 0; }));
    ASSERT_EQ(order.size(), 20u);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(order[k], k);
    threads.StopAndJoin();
}

}  // namespace
}  // namespace lc
