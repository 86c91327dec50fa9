// Strangers who fill the server's connections and keep opening more, from fresh addresses of a
// few networks, over real loopback TCP with the limits a host gets by default (176 connections,
// 88 per address): whoever they close to make room, it is one of their own, never a newcomer
// from another network nor a returning player at the login boxes.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "strangers.h"
#include "support/flood_turn.h"

namespace lc {
namespace {

using testing::MachineOf;
using testing::RawPeer;
using testing::RunUntil;

// Where a churn comes from: the networks (127.net.*.*, a /24 each) and how many addresses of
// each hold a connection; the other addresses of those networks open the churn's new ones.
struct Churn {
    const char* name;
    int networks;
    int holdersEach;
};

void PrintTo(const Churn& c, std::ostream* out) { *out << c.name; }

// Address n of the /24 127.net.sub.0.
std::string Address(int net, int sub, int n) { return "127." + Dec(net) + "." + Dec(sub) + "." + Dec(n); }

constexpr int kChurnThreads = 8;
// What each churning thread keeps open at most; together more than the server holds.
constexpr int kOpenEach = 32;

class ChurningStrangers : public testing::Strangers, public ::testing::WithParamInterface<Churn> {
protected:
    ChurningStrangers() { server.host.server->SetClock(&server.host.clock); }
    ~ChurningStrangers() override { Stop(); }

    // Every holder's connection, identified as a continuing game that never logs in.
    void Hold() {
        const Churn& c = GetParam();
        for (int net = 0; net < c.networks; ++net)
            for (int n = 1; n <= c.holdersEach && static_cast<int>(holders_.size()) < kHolders; ++n) {
                auto peer = Connect(Address(30, 1 + net, n));
                ASSERT_TRUE(peer);
                ASSERT_NE(Identify(*peer, 2, ""), 0);
                holders_.push_back(std::move(peer));
            }
        ASSERT_EQ(static_cast<int>(holders_.size()), kHolders);
    }

    // Threads that open connections from the networks' other addresses as fast as they can, each
    // sending its contact at once and held until the server closes it.
    void StartChurn() {
        const Churn& c = GetParam();
        const std::string contact = testing::LoginServer::Identification(2, "") + '\0';
        for (int t = 0; t < kChurnThreads; ++t)
            churners_.emplace_back([this, c, contact, t] {
                std::vector<std::unique_ptr<RawPeer>> open;
                for (int k = t; !stop_; k += kChurnThreads) {
                    std::erase_if(open, [](const auto& peer) { return peer->Ended(); });
                    if (static_cast<int>(open.size()) >= kOpenEach) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        continue;
                    }
                    const int net = k % c.networks;
                    const int n = c.holdersEach + 1 + (k / c.networks) % (254 - c.holdersEach);
                    auto peer = std::make_unique<RawPeer>(Port(), Address(30, 1 + net, n), 4096);
                    if (!peer->Connected()) continue;
                    peer->SendBytes(contact);
                    ++opened_;
                    open.push_back(std::move(peer));
                }
            });
    }
    void Stop() {
        stop_ = true;
        for (std::thread& t : churners_) t.join();
        churners_.clear();
    }
    // Runs the server until the churn has opened `more` connections again.
    void Churning(long more) {
        const long until = opened_ + more;
        ASSERT_TRUE(RunUntil([&] { return opened_ >= until; }, 60'000));
    }

    static constexpr int kHolders = 175;
    testing::FloodTurn turn_;
    std::vector<std::unique_ptr<RawPeer>> holders_;
    std::vector<std::thread> churners_;
    std::atomic<bool> stop_{false};
    std::atomic<long> opened_{0};
};

// While the churn runs: five newcomers, each from a network of his own, start their games; a
// returning player who has set a password spends a minute at the boxes and then logs in; fifteen
// players behind one router start theirs. Every one of them plays.
TEST_P(ChurningStrangers, CloseOnlyTheirOwnConnections) {
    LeftWithPassword(MachineOf(60, 0), "归来", "secret1");
    Hold();
    StartChurn();
    Churning(1000);
    auto back = Connect(MachineOf(61, 0));
    ASSERT_TRUE(back);
    const int index = Identify(*back, 2, "DISK-ELSEWHERE");
    ASSERT_NE(index, 0);

    std::vector<std::unique_ptr<RawPeer>> players;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        std::string answer;
        players.push_back(Connect(MachineOf(70 + i, 0), 0, &answer));
        ASSERT_TRUE(players.back()) << answer;
        EXPECT_NE(NewGame(*players.back(), "新人" + Dec(i), &answer), 0) << answer;
        server.host.clock.AdvanceMs(6'000);
        Churning(100);
    }
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        std::string answer;
        players.push_back(Connect(MachineOf(80, 0), 0, &answer));
        ASSERT_TRUE(players.back()) << answer;
        EXPECT_NE(NewGame(*players.back(), "会员" + Dec(i), &answer), 0) << answer;
        server.host.clock.AdvanceMs(2'000);
        Churning(50);
    }
    EXPECT_FALSE(back->Ended());
    back->Send(WriteMessage(ResumeLogin{"归来", "secret1", index}));
    EXPECT_EQ(MessageKey(back->Next()), "iiff");
    Churning(200);
    Stop();
    for (auto& player : players) EXPECT_EQ(player->Sync(), "aa出错！");
    EXPECT_EQ(back->Sync(), "aa出错！");
}

const Churn kChurns[] = {
    {"FromOneNetwork", 1, 175},
    {"FromTwentyTwoNetworks", 22, 8},
};

INSTANTIATE_TEST_SUITE_P(Churns, ChurningStrangers, ::testing::ValuesIn(kChurns),
                         [](const ::testing::TestParamInfo<Churn>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
