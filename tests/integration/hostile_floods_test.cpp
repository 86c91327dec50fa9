// Floods over real loopback TCP against a server with the program's own connection limits: a
// stranger or a player sends as much as one machine can, and the server must stay open to the
// others, with its memory, threads and other players' connections untouched. Every player here
// plays from a machine of his own (an address of 127.0.0.0/8); the attacker's machines are
// others.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "server/login_server.h"
#include "server/server_snapshot.h"
#include "support/raw_peer.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::RawPeer;
using testing::RunUntil;

// The address of machine n, one of 127.0.1.1 to 127.0.1.250 and on.
std::string Machine(int n) { return "127.0." + Dec(1 + n / 250) + "." + Dec(1 + n % 250); }

class Floods : public ::testing::Test {
protected:
    Floods() { server.host.server->SetLimits(TcpServerControl::Limits{}); }  // the program's own

    uint16_t Port() { return server.host.server->Port(); }
    // A machine's connection that the server has greeted.
    std::unique_ptr<RawPeer> Connect(int machine, int receiveBuffer = 0) {
        auto peer = std::make_unique<RawPeer>(Port(), Machine(machine), receiveBuffer);
        EXPECT_TRUE(peer->Connected());
        EXPECT_EQ(peer->Next(), "bb");
        return peer;
    }
    // First contact of the given kind; the index assigned, 0 when refused.
    static int Identify(RawPeer& peer, int kind, const std::string& identity) {
        if (!peer.Send(LoginServer::Identification(kind, identity))) return 0;
        const auto assigned = ReadMessage<IndexAssigned>(peer.Next());
        return assigned ? assigned->playerIndex : 0;
    }
    // A new game up to the lord; the player's index.
    static int LogIn(RawPeer& peer, const std::string& nickname) {
        const int index = Identify(peer, 1, "DISK-" + nickname);
        peer.Send(WriteMessage(NicknameRegistration{nickname}));
        EXPECT_EQ(MessageKey(peer.Next()), "iigg") << nickname;
        return index;
    }
    bool Online(int index) { return !server.Record(index).clientAddress.empty(); }
    void Duel(int a, int b) {
        server.WithWorld([&](World& w) {
            w.playerTable[a].state = w.playerTable[b].state = 1;
            w.playerTable[a].opponentId = b;
            w.playerTable[b].opponentId = a;
        });
    }

    LoginServer server;
};

// ---- connections ----

TEST_F(Floods, IdleContactsFromOneMachineLeaveRoomForEveryoneElse) {
    // As many continuing contacts as the server takes connections, none of them reading.
    constexpr int kIdle = 4 * 44;
    std::vector<std::unique_ptr<RawPeer>> idle;
    auto settled = [&] {  // each one held, or closed by the server
        int ended = 0;
        for (auto& peer : idle) ended += peer->Ended();
        return server.host.server->ConnectionCount() + ended == static_cast<int>(idle.size());
    };
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<RawPeer>(Port(), Machine(0), 1024));
        idle.back()->Send(LoginServer::Identification(2, ""));
        ASSERT_TRUE(RunUntil(settled));
    }
    EXPECT_LE(server.host.server->ConnectionCount(), TcpServerControl::Limits{}.maxConnectionsPerAddress);
    // A player from another machine comes in and plays.
    auto player = Connect(1);
    const int index = LogIn(*player, "甲");
    EXPECT_TRUE(Online(index));
}

TEST_F(Floods, AContactThatNeverLogsInIsClosed) {
    TcpServerControl::Limits limits;
    limits.loginTimeoutMs = 1500;
    server.host.server->SetLimits(limits);
    auto player = Connect(1);
    const int playing = LogIn(*player, "甲");
    // A continuing contact that never sends its login, and a new game that never takes a name.
    // Neither reads: the system still acknowledges what the server sends them.
    auto placeholder = Connect(2, 1024);
    const int held = Identify(*placeholder, 2, "");
    auto nameless = Connect(3, 1024);
    const int unnamed = Identify(*nameless, 1, "DISK-无名");
    ASSERT_GT(held, 0);
    ASSERT_GT(unnamed, 0);
    EXPECT_TRUE(RunUntil([&] { return !Online(held) && !Online(unnamed); }));
    EXPECT_TRUE(placeholder->Ended());
    EXPECT_TRUE(nameless->Ended());
    EXPECT_EQ(player->Sync(), "aa出错！");
    EXPECT_TRUE(Online(playing));
}

// ---- work queued per connection ----

TEST_F(Floods, AFloodOfRequestsClosesTheFlooderWhileTheServerIsBusy) {
    auto honest = Connect(1);
    const int h = LogIn(*honest, "甲");
    auto flooder = Connect(2);
    const int f = LogIn(*flooder, "乙");
    const std::string look = WriteMessage(CellLookQuery{f, 1, 1});
    std::thread flood;
    {
        // The world stays locked meanwhile, as during a long save: nothing is handled.
        std::unique_lock busy(server.game.world.worldMutex);
        honest->Send(WriteMessage(CellLookQuery{h, 2, 2}));
        flood = std::thread([&] {
            for (int i = 0; i < 500'000 && flooder->Send(look); ++i) {
            }
        });
        EXPECT_TRUE(RunUntil([&] { return flooder->Ended(); }));
    }
    flood.join();
    EXPECT_EQ(MessageKey(honest->Next()), "tt");
    EXPECT_TRUE(RunUntil([&] { return !Online(f); }));
    EXPECT_EQ(honest->Sync(), "aa出错！");
    EXPECT_TRUE(Online(h));
}

TEST_F(Floods, ConnectionsThatComeAndGoWhileTheServerIsBusyHoldFewThreads) {
    auto honest = Connect(1);
    const int h = LogIn(*honest, "甲");
    constexpr int kShort = 300;
    {
        std::unique_lock busy(server.game.world.worldMutex);
        for (int i = 0; i < kShort; ++i) {
            RawPeer peer(Port(), Machine(10 + i % 40));
            ASSERT_EQ(peer.Next(), "bb");
            peer.Send(LoginServer::Identification(2, ""));
            for (int k = 0; k < 20; ++k) peer.Send(WriteMessage(CellLookQuery{h, 1 + k % 8, 1}));
        }  // and gone
        ASSERT_TRUE(RunUntil([&] { return server.host.server->ConnectionCount() == 1; }));
        EXPECT_LE(server.game.world.workerThreads.RunningCount(), 64);
    }
    // Once the server is free again, every one of them is offline.
    EXPECT_TRUE(RunUntil([&] {
        return server.WithWorld([&](World& w) {
            for (int k = 1; k <= w.playerTable.Count(); ++k)
                if (k != h && !w.playerTable[k].clientAddress.empty()) return false;
            return true;
        });
    }));
    EXPECT_EQ(honest->Sync(), "aa出错！");
    EXPECT_TRUE(Online(h));
}

// ---- the snapshot ----

TEST_F(Floods, AServerOfManyPlayersAnswersWhileItSaves) {
    constexpr int kSaved = 30'000;
    const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$" + std::string(43, 'h');
    server.WithWorld([&](World& w) {
        for (int k = 1; k <= kSaved; ++k) {
            PlayerRecord record = w.playerTemplate;
            record.playerId = k;
            record.nickname = "将" + Dec(k);
            record.password = hash;
            record.identity = "DISK-" + Dec(k);
            record.gold = k;
            w.playerTable.Append(record);
        }
    });
    auto player = Connect(1);
    const int p = LogIn(*player, "甲");
    std::atomic<bool> saved{false}, ok{false};
    std::thread saver([&] {
        ok = SaveServerState(server.game, "ini");
        saved = true;
    });
    // Asked again and again while the save runs, answered each time without waiting for it.
    int answered = 0;
    while (!saved && answered < 100'000) {
        player->Send(WriteMessage(CellLookQuery{p, 3, 3}));
        if (MessageKey(player->Next()) != "tt") {
            ADD_FAILURE() << "no answer while saving, after " << answered << " answers";
            break;
        }
        ++answered;
    }
    saver.join();
    ASSERT_TRUE(ok);

    // The file brings every one of them back.
    HeadlessPlatform other(server.folder.Path());
    Game restored(other.platform);
    testing::SetUpServerWorld(restored.world, "again", 44);
    EXPECT_EQ(RestoreServerState(restored).status, RestoreStatus::Restored);
    std::lock_guard lock(restored.world.worldMutex);
    ASSERT_EQ(restored.world.playerTable.Count(), kSaved + 1);
    EXPECT_EQ(restored.world.playerTable[kSaved].nickname, "将" + Dec(kSaved));
    EXPECT_EQ(restored.world.playerTable[kSaved].password, hash);
    EXPECT_EQ(restored.world.playerTable[kSaved].gold, kSaved);
    EXPECT_EQ(restored.world.playerTable[p].nickname, "甲");
}

}  // namespace
}  // namespace lc
