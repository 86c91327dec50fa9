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
#include "server/peer_relay.h"
#include "server/server_snapshot.h"
#include "support/flood_turn.h"
#include "support/raw_peer.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::RawPeer;
using testing::RunUntil;

std::string I(int index) { return Fixed(index, 6); }

// Sends the message count times from a thread of its own while the event loop serves the
// server; false when the server closed the connection on the way.
bool Flood(RawPeer& peer, const std::string& message, int count) {
    std::atomic<bool> done{false};
    bool sent = true;
    std::thread sender([&] {
        for (int i = 0; i < count && sent; ++i) sent = peer.Send(message);
        done = true;
    });
    while (!done) RunUntil([&] { return done.load(); });
    sender.join();
    return sent;
}

// The same in bursts of `burst`, each taken in and handled before the next: a sender as fast
// as the server. The answer of the last sync ("aa出错！" from a named player).
std::string PacedFlood(RawPeer& peer, const std::string& message, int count, int burst) {
    std::string answer;
    for (int sent = 0; sent < count; sent += burst) {
        if (!Flood(peer, message, std::min(burst, count - sent))) return {};
        answer = peer.Sync();
    }
    return answer;
}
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
        EXPECT_NE(LoginServer::TakeSecret(peer), "") << nickname;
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
    server.host.server->SetClock(&server.host.clock);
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
    server.host.clock.AdvanceMs(limits.loginTimeoutMs);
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

// ---- relays and chat ----

TEST_F(Floods, ARelayFloodAtAPlayerCostsHimNothing) {
    auto victim = Connect(1, 4096);  // logged in, then reads nothing more
    const int v = LogIn(*victim, "甲");
    auto opponent = Connect(2);
    const int w = LogIn(*opponent, "乙");
    Duel(v, w);
    server.WithWorld([&](World& world) { world.playerTable[v].gold = 5000; });
    auto stranger = Connect(3);
    const int s = Identify(*stranger, 2, "");
    const std::string big(60'000, 'x');
    EXPECT_NE(PacedFlood(*stranger, "kk" + I(s) + I(v) + "bb" + big, 200, 2), "");
    // Even his own opponent, sending what a duel carries, cannot have him closed.
    EXPECT_EQ(PacedFlood(*opponent, WriteMessage(PeerText{w, v, std::string(8000, 'y')}), 200, 10), "aa出错！");
    EXPECT_EQ(server.host.server->ConnectionCount(), 3);
    const PlayerRecord record = server.Record(v);
    EXPECT_FALSE(record.clientAddress.empty());
    EXPECT_EQ(record.gold, 5000);
    EXPECT_EQ(record.state, 1);
}

TEST_F(Floods, AChatFloodDropsNoListener) {
    const testing::FloodTurn turn;
    std::vector<std::unique_ptr<RawPeer>> listeners;
    std::vector<int> indices;
    for (int i = 0; i < 5; ++i) {
        listeners.push_back(Connect(1 + i, 4096));  // none of them reads after logging in
        indices.push_back(LogIn(*listeners.back(), "听" + Dec(i)));
    }
    auto reader = Connect(10);
    const int r = LogIn(*reader, "读者");
    auto speaker = Connect(11);
    const int s = LogIn(*speaker, "话痨");
    server.WithWorld([&](World& w) {
        for (int k = 1; k <= w.playerTable.Count(); ++k) w.playerTable[k].acceptsChat = 1;
    });
    const std::string line = "xx话痨说：" + std::string(50, 'a');
    ASSERT_EQ(PacedFlood(*speaker, line, 100'000, 300), "aa出错！");
    EXPECT_EQ(server.host.server->ConnectionCount(), 7);
    for (int index : indices) EXPECT_TRUE(Online(index));
    // The reader takes what the server let through: a few lines, not a hundred thousand.
    EXPECT_EQ(reader->Sync(), "aa出错！");
    const int logged = server.WithWorld([](World& w) { return w.serverState.chatLog.Count(); });
    EXPECT_LE(logged, 1 + 20);
    EXPECT_TRUE(Online(r));
    EXPECT_TRUE(Online(s));
}

// A duel between 甲 and 乙; 丙 plays beside them, and a continuing contact holds a placeholder.
class Relays : public Floods {
protected:
    void SetUp() override {
        for (const char* name : {"甲", "乙", "丙"}) {
            peers.push_back(Connect(static_cast<int>(peers.size()) + 1));
            indices.push_back(LogIn(*peers.back(), name));
        }
        peers.push_back(Connect(9));
        indices.push_back(Identify(*peers.back(), 2, ""));
        Duel(indices[0], indices[1]);
    }
    // Sends from one to another, and what the other received because of it.
    std::vector<std::string> Relay(int from, int to, const std::string& subCodeAndBody) {
        peers[from]->Send("kk" + I(indices[from]) + I(indices[to]) + subCodeAndBody);
        peers[from]->Sync();
        std::vector<std::string> got;
        peers[to]->Send("gg\x01\x01");
        for (std::string m = peers[to]->Next(); !m.empty() && m != "aa出错！" && m != "ddname"; m = peers[to]->Next())
            got.push_back(m);
        return got;
    }
    std::vector<std::unique_ptr<RawPeer>> peers;
    std::vector<int> indices;
};

enum { kA, kB, kS, kPlaceholder };

struct RelayCase {
    const char* name;
    int from, to;
    std::string message;  // sub-code and body
    bool relayed;
};

const RelayCase kRelayCases[] = {
    {"TauntBetweenOpponents", kA, kB, "bb  112", true},
    {"TauntFromAStranger", kS, kA, "bb  112", false},
    {"TauntOfAnotherLayout", kA, kB, "bb" + std::string(60'000, 'x'), false},
    {"MoveBetweenOpponents", kA, kB, "gg1  1  0  0100", true},
    {"MoveFromAStranger", kS, kA, "gg1  1  0  0100", false},
    {"MoveOutOfItsLayout", kA, kB, "gg9999", false},
    {"FieldGeneralOfNoGeneral", kA, kB, "ff999", false},
    {"FallenFromAStranger", kS, kA, "hh-12", false},
    {"WithdrawalFromAStranger", kS, kA, "ii100", false},
    {"StatusQueryFromAStranger", kS, kA, "jj", false},
    {"StatusQueryBetweenOpponents", kA, kB, "jj", true},
    {"RecordQueryFromAnyPlayer", kS, kA, "aa", true},
    {"RecordQueryWithABody", kS, kA, "aa" + std::string(1000, 'x'), false},
    {"RecordQueryFromAPlaceholder", kPlaceholder, kA, "aa", false},
    {"TextBetweenOpponents", kA, kB, "dd好", true},
    {"TextNobodyAskedFor", kS, kA, "dd系统公告", false},
    {"TextLongerThanAnyAnswer", kA, kB, "dd" + std::string(40'000, 'y'), false},
};

void PrintTo(const RelayCase& c, std::ostream* out) { *out << c.name; }

class RelayRules : public Relays, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(RelayRules, OnlyWhatADuelOrAQuestionCarries) {
    const RelayCase& c = GetParam();
    const std::vector<std::string> got = Relay(c.from, c.to, c.message);
    if (c.relayed) {
        EXPECT_EQ(got, std::vector<std::string>{"kk" + I(indices[c.from]) + c.message});
    } else {
        EXPECT_EQ(got, std::vector<std::string>{});
    }
    EXPECT_TRUE(Online(indices[c.to]));
}

INSTANTIATE_TEST_SUITE_P(Cases, RelayRules, ::testing::ValuesIn(kRelayCases),
                         [](const ::testing::TestParamInfo<RelayCase>& info) { return std::string(info.param.name); });

TEST_F(Relays, EachSendersRelaysAndChatAreRateLimited) {
    auto count = [&](int to) {
        int got = 0;
        peers[to]->Send("gg\x01\x01");
        for (std::string m = peers[to]->Next(); !m.empty() && m != "aa出错！"; m = peers[to]->Next()) ++got;
        return got;
    };
    const std::string taunt = "kk" + I(indices[kA]) + I(indices[kB]) + "bb  112";
    PacedFlood(*peers[kA], taunt, 1000, 200);
    const int first = count(kB);
    EXPECT_GT(first, 10);
    EXPECT_LT(first, 1000);
    // Later he may again.
    server.host.clock.AdvanceMs(60'000);
    PacedFlood(*peers[kA], taunt, 50, 50);
    EXPECT_EQ(count(kB), 50);

    // A question makes the asked player's program answer at length: it counts as several.
    PacedFlood(*peers[kS], "kk" + I(indices[kS]) + I(indices[kA]) + "aa", 50, 50);
    EXPECT_EQ(count(kA), kRelayBurst / kQuestionCost);

    server.WithWorld([&](World& w) { w.playerTable[indices[kB]].acceptsChat = 1; });
    PacedFlood(*peers[kS], "xx丙说：又一句", 1000, 200);
    const int lines = server.WithWorld([](World& w) { return w.serverState.chatLog.Count(); });
    EXPECT_GT(lines, 1);
    EXPECT_LT(lines, 100);
}

// ---- the snapshot ----

TEST_F(Floods, AServerOfManyPlayersAnswersWhileItSaves) {
    const testing::FloodTurn turn;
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
