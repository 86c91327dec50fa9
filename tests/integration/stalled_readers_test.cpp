// Strangers who ask for news pages without end and never read the answers, from 22 machines with
// 8 connections each (as many as the server holds, a 4 KiB receive window each), over real
// loopback TCP with the limits a host gets by default: what waits for them never passes the cap
// for each, every one is closed once his passes it, the server's memory stays well within what
// their caps allow and is given back once they are gone, and an honest player's look is answered
// quickly all the while.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/server_logs.h"
#include "strangers.h"
#include "support/flood_turn.h"
#include "support/resident_memory.h"

namespace lc {
namespace {

using testing::MachineOf;
using testing::PeakResident;
using testing::Resident;
using testing::RawPeer;
using testing::RunUntil;

constexpr int kMachines = 22;
constexpr int kEach = 8;
constexpr long kMiB = 1024 * 1024;

// The strangers' threads give way to everyone else's: they stand for machines of their own,
// whose sending costs the server nothing of its processors.
void AsIfElsewhere() { ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19); }

// The longest this machine kept a thread of ordinary priority from running while it was watched:
// a look that took longer than that stall and more is the server's own slowness, not the machine's.
class MachineStalls {
public:
    MachineStalls() : thread_([this] {
        using Clock = std::chrono::steady_clock;
        constexpr auto kNap = std::chrono::milliseconds(5);
        while (!stop_) {
            const Clock::time_point before = Clock::now();
            std::this_thread::sleep_for(kNap);
            const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before - kNap);
            worst_ = std::max<long>(worst_.load(), late.count());
        }
    }) {}
    ~MachineStalls() {
        stop_ = true;
        thread_.join();
    }
    long WorstMs() const { return worst_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> worst_{0};
    std::thread thread_;
};

class StalledReaders : public testing::Strangers {
protected:
    testing::FloodTurn turn_;
};

TEST_F(StalledReaders, CostNoMoreThanTheirCapsAndSlowNobody) {
    With([](World& w) {
        for (int k = 0; k < 300; ++k) AppendNews(w, "新闻" + std::string(1000, 'n'));
        return 0;
    });
    auto honest = Connect(MachineOf(4, 0));
    ASSERT_TRUE(honest);
    const int h = NewGame(*honest, "甲");
    ASSERT_NE(h, 0);
    std::vector<std::unique_ptr<RawPeer>> readers;
    for (int m = 0; m < kMachines; ++m)
        for (int k = 0; k < kEach; ++k) {
            readers.push_back(Connect(MachineOf(3, m), 4096));
            ASSERT_TRUE(readers.back());
        }
    const long before = Resident();
    PeakResident peak;
    MachineStalls stalls;
    std::atomic<int> flooding{0};
    std::vector<std::thread> floods;
    for (int m = 0; m < kMachines; ++m) {
        ++flooding;
        floods.emplace_back([&, m] {
            AsIfElsewhere();
            // A few pages at a time, as fast as the server answers them, never enough at once to
            // be closed as a flood: what closes them is what they leave unread.
            const std::string ask = WriteMessage(NewsPageQuery{0});
            for (bool any = true; any;) {
                any = false;
                for (int k = 0; k < kEach; ++k) any = readers[m * kEach + k]->Send(ask) || any;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            --flooding;
        });
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration slowest{};
    int looks = 0;
    uint64_t mostQueued = 0;
    const bool ended = RunUntil([&] {
        const Clock::time_point asked = Clock::now();
        honest->Send(WriteMessage(CellLookQuery{h, 1, 1}));
        if (MessageKey(honest->Next()) != "tt") return true;
        slowest = std::max(slowest, Clock::now() - asked);
        mostQueued = std::max(mostQueued, server.host.server->QueuedBytes());
        ++looks;
        return flooding == 0 && looks >= 20;
    }, 120'000);
    for (std::thread& t : floods) t.join();
    ASSERT_TRUE(ended);
    EXPECT_GE(looks, 20);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count(), 1500 + stalls.WorstMs())
        << looks << " looks; the machine itself stalled up to " << stalls.WorstMs() << " ms";
    const uint64_t cap = TcpServerControl::Limits{}.maxUnsentBytes;
    EXPECT_LE(mostQueued, kMachines * kEach * cap);
    EXPECT_LT(peak.Peak() - before, 200 * kMiB) << (peak.Peak() - before) / kMiB << " MiB at most";
    EXPECT_TRUE(RunUntil([&] { return server.host.server->ConnectionCount() == 1; }));
    readers.clear();
    EXPECT_EQ(server.host.server->QueuedBytes(), 0u);
    // Given back: what the flood took is free again within a few seconds.
    EXPECT_TRUE(RunUntil([&] { return Resident() - before < 64 * kMiB; }, 15'000))
        << (Resident() - before) / kMiB << " MiB still held";
    EXPECT_TRUE(Online(h));
}

}  // namespace
}  // namespace lc
