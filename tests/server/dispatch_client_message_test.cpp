#include <gtest/gtest.h>

#include "roster/general_table.h"
#include "server/dispatch_client_message.h"
#include "server/login_server.h"
#include "server/opponent_timeout.h"
#include "server/player_lookup.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

// Three players online; 甲 (1) and 乙 (2) fight a duel, 丙 (3) looks on.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"甲", "乙", "丙"}) {
            WireClient& client = server.Connect();
            server.NewPlayer(client, name, std::string("DISK-") + name);
            clients.push_back(&client);
        }
        server.WithWorld([](World& w) {
            w.playerTable[1].state = 1;
            w.playerTable[1].opponentId = 2;
            w.playerTable[2].state = 1;
            w.playerTable[2].opponentId = 1;
        });
    }
    WireClient& client(int index) { return *clients[index - 1]; }
    // Everything that reached the player: sent to the server before its own sync answer.
    std::vector<std::string> Received(int index) {
        EXPECT_EQ(LoginServer::Sync(client(index)), "aa出错！");
        std::vector<std::string> messages(client(index).inbox.begin(), client(index).inbox.end());
        client(index).inbox.clear();
        return messages;
    }
    // Sends from player index and waits until the server has handled it.
    void SendFrom(int index, const std::string& text) {
        client(index).Send(text);
        EXPECT_EQ(LoginServer::Sync(client(index)), "aa出错！");
    }
    int NewsCount() {
        return server.WithWorld([](World& w) { return w.serverState.newsLog.Count(); });
    }

    LoginServer server;
    std::vector<WireClient*> clients;
};

using Messages = std::vector<std::string>;

TEST_F(Dispatch, RelayForwardsWithTheSendersIndexAsWritten) {
    SendFrom(1, "kk     1     2aa");
    SendFrom(3, "kk     3     1aa");  // a text goes to an opponent, or answers a question
    SendFrom(1, "kk     1     3dd你好\r\n第二行");
    EXPECT_EQ(Received(2), Messages{"kk     1aa"});
    EXPECT_EQ(Received(3), Messages{"kk     1dd你好\r\n第二行"});
    SendFrom(1, WriteMessage(FieldGeneral{1, 2, 123}));
    EXPECT_EQ(Received(2), Messages{"kk     1ff123"});
    EXPECT_EQ(server.Record(2).opponentGeneral, 123);
}

struct IgnoredCase {
    const char* name;
    std::string text;
};

// Sent by 甲: none of these reaches anyone or changes anything.
const IgnoredCase kIgnoredRelays[] = {
    {"SenderIndexOfAnother", "kk     2     3aa"},
    {"SenderIndexZero", "kk     0     2aa"},
    {"SenderIndexBeyondTable", "kk     4     2aa"},
    {"PeerZero", "kk     1     0aa"},
    {"PeerBeyondTable", "kk     1    99aa"},
    {"NoNumbers", "kk    ab     2aa"},
    {"TooShort", "kk     1     2"},
    {"Truncated", "kk  1"},
};

TEST_F(Dispatch, RelaySenderAndPeerChecks) {
    const Array1<PlayerRecord> before = server.WithWorld([](World& w) { return w.playerTable; });
    for (const IgnoredCase& c : kIgnoredRelays) {
        SCOPED_TRACE(c.name);
        SendFrom(1, c.text);
        EXPECT_EQ(Received(1), Messages{});
        EXPECT_EQ(Received(2), Messages{});
        EXPECT_EQ(Received(3), Messages{});
    }
    EXPECT_EQ(server.WithWorld([](World& w) { return w.playerTable; }), before);
}

TEST_F(Dispatch, RelayToAnOfflinePeerEndsTheBattleOfBoth) {
    client(2).control->Close();
    ASSERT_TRUE(testing::RunUntil([&] { return server.Record(2).clientAddress.empty(); }));
    // 甲 is told as 乙 leaves; a relay that finds 乙 gone all the same ends the battle too.
    EXPECT_EQ(Received(1), Messages{"ddoff"});
    server.WithWorld([](World& w) {
        w.playerTable[1].state = 1;
        w.playerTable[1].opponentId = 2;
        w.playerTable[2].state = 1;
        w.playerTable[1].opponentGeneral = 50;
        w.playerTable[2].opponentGeneral = 60;
    });
    SendFrom(1, "kk     1     2gg1  1  0  0100");
    EXPECT_EQ(Received(1), Messages{"ddoff"});
    for (int index : {1, 2}) {
        const PlayerRecord record = server.Record(index);
        EXPECT_EQ(record.state, 0);
        EXPECT_EQ(record.opponentId, 0);
        EXPECT_EQ(record.opponentGeneral, 0);
    }
}

// 甲's general falls as 乙 leaves: the fall went out to an opponent no longer there, and the
// client settles that duel as lost, so the server counts the death as it would have.
TEST_F(Dispatch, AFallSentAsTheOpponentLeftIsCounted) {
    constexpr int kGeneral = 50;
    server.WithWorld([](World& w) {
        GameEntity& g = w.roster[kGeneral];
        g.SetCategory(kCategoryOther);
        g.SetOwner(1);
        g.SetLevel(1);
        g.SetHp(0);
        g.SetDeathCount(0);
    });
    client(2).control->Close();
    ASSERT_TRUE(testing::RunUntil([&] { return server.Record(2).clientAddress.empty(); }));
    SendFrom(1, "kk     1     2hh-50");
    // Told as 乙 left; the fall that went out meanwhile is counted and confirmed.
    EXPECT_EQ(Received(1), (Messages{"ddoff", "ddbb-50"}));
    SendFrom(1, WriteMessage(DuelResultReport{1, kGeneral, 0, 0, 321, 45, 0}));
    server.WithWorld([](World& w) {
        const GameEntity& g = w.roster[kGeneral];
        EXPECT_EQ(g.GetOwner(), 0);
        EXPECT_EQ(g.GetHp(), 0);
        EXPECT_EQ(g.GetDeathCount(), 1);
        EXPECT_EQ(w.playerTable[1].state, 0);
        EXPECT_EQ(w.playerTable[1].gold, 321);
        EXPECT_EQ(w.playerTable[1].score, 45);
    });
    // Outside a battle a report kills no general of his.
    server.WithWorld([](World& w) { w.roster[kGeneral + 1].SetOwner(1), w.roster[kGeneral + 1].SetHp(30); });
    SendFrom(1, WriteMessage(DuelResultReport{1, kGeneral + 1, 0, 0, 321, 45, 0}));
    EXPECT_EQ(server.WithWorld([](World& w) { return w.roster[kGeneral + 1].GetOwner(); }), 1);
}

// 甲 gives the battle up while 乙's general, struck down in its last turn, is falling: 乙's report
// of it, on its way, still counts, and when 甲's general took him alive, 甲 is told, since the
// general is his now; a death or a retreat is told to no one, the duel being over.
TEST_F(Dispatch, AFallAfterTheOpponentGaveUpReachesHimOnlyWhenHeTookTheGeneral) {
    constexpr int kGeneral = 50;
    for (const int outcome : {kGeneral, -kGeneral, 0}) {
        SCOPED_TRACE(outcome);
        server.WithWorld([](World& w) {
            for (int i : {1, 2}) {
                w.playerTable[i].state = 1;
                w.playerTable[i].opponentId = 3 - i;
                w.playerTable[i].duelEndedBy = 0;
            }
            GameEntity& g = w.roster[kGeneral];
            g.SetCategory(kCategoryOther);
            g.SetOwner(2);
        });
        SendFrom(1, WriteMessage(BattleWithdrawal{1, 2, 100}));
        Received(2);
        SendFrom(2, WriteMessage(GeneralFallen{2, 1, outcome}));
        EXPECT_EQ(Received(2), Messages{WriteMessage(FallenConfirmation{outcome})});
        EXPECT_EQ(Received(1), outcome > 0 ? Messages{WriteRelayed(GeneralFallen{2, 1, outcome})} : Messages{});
        EXPECT_EQ(server.WithWorld([](World& w) { return w.roster[kGeneral].GetOwner(); }), outcome > 0 ? 1 : outcome < 0 ? 0 : 2);
    }
}

TEST_F(Dispatch, OpponentTimeoutCutsOffOnlyTheCurrentOpponent) {
    SendFrom(1, WriteMessage(OpponentTimeout{1, 3}));  // 丙 is not his opponent
    EXPECT_EQ(server.Record(1).state, 0);
    EXPECT_EQ(Received(3), Messages{});
    SendFrom(1, WriteMessage(OpponentTimeout{2, 1}));  // another player's index: ignored
    EXPECT_EQ(server.Record(2).state, 1);
    EXPECT_FALSE(client(2).closed);

    server.host.clock.AdvanceMs(kDuelSilenceMs);  // 乙 has said nothing in the duel all this time
    SendFrom(1, WriteMessage(OpponentTimeout{1, 2}));
    EXPECT_TRUE(client(2).WaitClosed());
    ASSERT_TRUE(testing::RunUntil([&] { return server.Record(2).clientAddress.empty(); }));
    EXPECT_EQ(server.Record(2).state, 0);  // and he paid for leaving the duel
    EXPECT_EQ(server.Record(2).gold, 200);
}

TEST_F(Dispatch, GameOverWithoutOpponentEliminatesTheSender) {
    const int news = NewsCount();
    client(3).Send(WriteMessage(GameOverReport{3, std::nullopt}));
    EXPECT_TRUE(client(3).WaitClosed());
    const PlayerRecord record = server.Record(3);
    EXPECT_EQ(record.nickname, "");
    EXPECT_EQ(record.identity, "");
    EXPECT_EQ(record.clientAddress, "");
    EXPECT_EQ(record.ipAddress, "");
    ASSERT_EQ(NewsCount(), news + 1);  // the client-left handling added nothing
    EXPECT_EQ(server.WithWorld([&](World& w) { return w.serverState.newsLog[news + 1]; }), "丙一败涂地，退出列城烽烟战场 。");
    EXPECT_EQ(Received(1), Messages{});
    EXPECT_EQ(Received(2), Messages{});
}

TEST_F(Dispatch, GameOverInADuelTellsTheOpponent) {
    client(1).Send(WriteMessage(GameOverReport{1, 2}));
    EXPECT_TRUE(client(1).WaitClosed());
    EXPECT_EQ(Received(2), Messages{"ddoff"});
    EXPECT_EQ(server.Record(2).state, 0);
}

// 乙 keeps his game; 甲 has left it, and 乙 is told so as any opponent left behind.
TEST_F(Dispatch, GameOverWithAnotherIndexOnlyClosesTheConnection) {
    const int news = NewsCount();
    client(1).Send(WriteMessage(GameOverReport{2, 1}));
    EXPECT_TRUE(client(1).WaitClosed());
    ASSERT_TRUE(testing::RunUntil([&] { return server.Record(1).clientAddress.empty(); }));
    EXPECT_EQ(server.Record(2).nickname, "乙");
    EXPECT_EQ(server.Record(2).state, 0);
    EXPECT_EQ(Received(2), Messages{"ddoff"});
    EXPECT_EQ(NewsCount(), news + 1);  // only 甲's leaving
}

TEST_F(Dispatch, MalformedGameOverStillClosesTheConnection) {
    client(3).Send("pp  abc");
    EXPECT_TRUE(client(3).WaitClosed());
    EXPECT_EQ(server.Record(3).nickname, "丙");
}

// The check the "mm" reports pass before they reach their handler.
TEST_F(Dispatch, ReportSenderCheck) {
    const std::string address = server.Record(2).clientAddress;
    const struct {
        std::string text;
        std::optional<int> index;
    } cases[] = {
        {"mm     2kk     100       0", 2}, {"mm     1kk", std::nullopt},     {"mm     0kk", std::nullopt},
        {"mm     4kk", std::nullopt},      {"mm    -2kk", std::nullopt},     {"mm      ", std::nullopt},
        {"mm", std::nullopt},              {"mm2     kk", std::nullopt},
    };
    server.WithWorld([&](World& w) {
        for (const auto& c : cases) EXPECT_EQ(CheckedSenderIndex(w, c.text, address), c.index) << c.text;
        EXPECT_EQ(CheckedSenderIndex(w, "mm     2kk", "127.0.0.1:1"), std::nullopt);
    });
}

TEST_F(Dispatch, UnknownAndShortCodesAreIgnored) {
    const Array1<PlayerRecord> before = server.WithWorld([](World& w) { return w.playerTable; });
    for (const std::string& text : std::vector<std::string>{"", "z", "zz", "yy     100乙", "ww  1     500   3   1", std::string("\0bb", 3)})
        DispatchClientMessage(server.game, text, server.Record(1).clientAddress);
    EXPECT_EQ(Received(1), Messages{});
    EXPECT_EQ(server.WithWorld([](World& w) { return w.playerTable; }), before);
}

}  // namespace
}  // namespace lc
