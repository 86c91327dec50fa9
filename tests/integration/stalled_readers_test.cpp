// Strangers who ask for news pages without end and never read the answers, from 22 machines with
// 8 connections each (as many as the server holds, a 4 KiB receive window each), over real
// loopback TCP with the limits a host gets by default: what waits for them never passes the cap
// for each, every one is closed once his passes it, the server's memory stays well within what
// their caps allow and is given back once they are gone, and an honest player's look is answered
// all the while about as quickly as beside as many strangers who ask the same and read every
// answer (the control, measured in the same run on the same machine; the figures themselves are
// the benchmark's).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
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

using Clock = std::chrono::steady_clock;

// The two floods take turns this many times. The stalled readers are judged by their quickest
// round, for a round that the rest of the machine stalled says nothing of the server, while a
// server held up by stalled readers is so in every round; the readers who read by their slowest,
// all that the server's honest work and the machine did to a look in the same run.
constexpr int kRounds = 3;
// How many times slower the slowest honest look may be beside stalled readers than beside readers
// who read. Either's slowest look comes from the server's work in rounds of all 176 connections,
// alike in both; what stalled readers leave unread must add nothing of its own (a server that
// waits two milliseconds for each of them as it writes holds one look for a second, ten times and
// more the control).
constexpr int kSlowerAtMost = 3;

class StalledReaders : public testing::Strangers {
protected:
    // Each machine's connections ask a few pages at a time, as fast as the server answers them,
    // never enough at once to be closed as a flood: a reader who reads asks `asks` pages on each,
    // one who does not read asks until the server closes him for what he leaves unread.
    void StartFlood(std::vector<std::unique_ptr<RawPeer>>& peers, bool reading, int asks) {
        for (int m = 0; m < kMachines; ++m) {
            ++flooding_;
            floods_.emplace_back([this, &peers, m, reading, asks] {
                AsIfElsewhere();
                const std::string ask = WriteMessage(NewsPageQuery{0});
                for (int sent = 0; sent < asks; ++sent) {
                    bool any = false;
                    for (int k = 0; k < kEach; ++k) {
                        RawPeer& peer = *peers[m * kEach + k];
                        any = peer.Send(ask) || any;
                        if (reading) peer.Discard();
                    }
                    if (!any) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                --flooding_;
            });
        }
    }
    // The honest player looks again and again until the flood has ended and he has looked at
    // least 20 times, `meanwhile` after each answer: the slowest look, or nothing when one was
    // not answered.
    std::optional<Clock::duration> SlowestLookWhileFlooded(RawPeer& honest, int h,
                                                         const std::function<void()>& meanwhile = [] {}) {
        Clock::duration slowest{};
        int looks = 0;
        const bool answered = RunUntil([&] {
            const Clock::time_point asked = Clock::now();
            honest.Send(WriteMessage(CellLookQuery{h, 1, 1}));
            if (MessageKey(honest.Next()) != "tt") return true;
            slowest = std::max(slowest, Clock::now() - asked);
            meanwhile();
            ++looks;
            return flooding_ == 0 && looks >= 20;
        }, 120'000) && flooding_ == 0 && looks >= 20;
        RunUntil([&] { return flooding_ == 0; }, 120'000);  // the server closes the stalled ones
        for (std::thread& t : floods_) t.join();
        floods_.clear();
        if (!answered) {
            ADD_FAILURE() << looks << " looks answered, then one was not or the flood did not end";
            return std::nullopt;
        }
        return slowest;
    }

    testing::FloodTurn turn_;
    std::atomic<int> flooding_{0};
    std::vector<std::thread> floods_;
};

long Ms(Clock::duration d) { return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); }

TEST_F(StalledReaders, CostNoMoreThanTheirCapsAndSlowNobody) {
    With([](World& w) {
        for (int k = 0; k < 300; ++k) AppendNews(w, "新闻" + std::string(1000, 'n'));
        return 0;
    });
    auto honest = Connect(MachineOf(4, 0));
    ASSERT_TRUE(honest);
    const int h = NewGame(*honest, "甲");
    ASSERT_NE(h, 0);
    const uint64_t cap = TcpServerControl::Limits{}.maxUnsentBytes;
    honest->Send(WriteMessage(NewsPageQuery{0}));
    const size_t page = honest->Next().size() + 1;
    // What the server holds before any stranger comes: the control's readers may leave it more,
    // which the stalled readers must not hide in.
    const long before = Resident();
    const auto machines = [&](int network, int receiveBuffer) {
        std::vector<std::unique_ptr<RawPeer>> peers;
        for (int m = 0; m < kMachines; ++m)
            for (int k = 0; k < kEach; ++k) {
                peers.push_back(Connect(MachineOf(network, m), receiveBuffer));
                if (!peers.back()) ADD_FAILURE() << "no connection from network " << network;
            }
        return peers;
    };

    Clock::duration control{}, slowest = Clock::duration::max();
    long peakResident = before;
    uint64_t mostQueued = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The control: as many strangers from other networks ask the same pages at the same pace
        // and read every answer, each as many as would fill half his cap if he left them unread.
        std::vector<std::unique_ptr<RawPeer>> reading = machines(10 + round, 0);
        ASSERT_FALSE(HasFailure());
        StartFlood(reading, true, static_cast<int>(cap / page / 2));
        const std::optional<Clock::duration> controlRound = SlowestLookWhileFlooded(*honest, h);
        ASSERT_TRUE(controlRound);
        control = std::max(control, *controlRound);
        reading.clear();
        ASSERT_TRUE(RunUntil([&] { return server.host.server->ConnectionCount() == 1; }));

        std::vector<std::unique_ptr<RawPeer>> readers = machines(20 + round, 4096);
        ASSERT_FALSE(HasFailure());
        PeakResident peak;
        StartFlood(readers, false, std::numeric_limits<int>::max());
        const std::optional<Clock::duration> stalledRound = SlowestLookWhileFlooded(*honest, h, [&] {
            mostQueued = std::max(mostQueued, server.host.server->QueuedBytes());
        });
        ASSERT_TRUE(stalledRound);
        slowest = std::min(slowest, *stalledRound);
        peakResident = std::max(peakResident, peak.Peak());
        EXPECT_TRUE(RunUntil([&] { return server.host.server->ConnectionCount() == 1; }));
        readers.clear();
        EXPECT_EQ(server.host.server->QueuedBytes(), 0u);
    }
    EXPECT_LT(slowest, kSlowerAtMost * control)
        << "the slowest look of their quickest round took " << Ms(slowest) << " ms beside stalled readers, of "
        << "all rounds " << Ms(control) << " ms beside readers who read";
    EXPECT_LE(mostQueued, kMachines * kEach * cap);
    EXPECT_LT(peakResident - before, 200 * kMiB) << (peakResident - before) / kMiB << " MiB at most";
    // Given back: what the floods took is free again within a few seconds.
    EXPECT_TRUE(RunUntil([&] { return Resident() - before < 64 * kMiB; }, 15'000))
        << (Resident() - before) / kMiB << " MiB still held";
    EXPECT_TRUE(Online(h));
}

}  // namespace
}  // namespace lc
