/*
 * Drives the challenge-and-accept flow of player duels by calling HandleChallengeRequest,
 * HandleChallengeAccept and StartPlayerBattle directly, each with the sender's address as network
 * input would carry it. Each test then reads back what every address received and the state,
 * opponentId and cell fields of the player table. The fixture seeds 甲 at (1, 2) and 乙 at (5, 2),
 * each with a general, plus a nameless slot. Every helper that touches the world holds worldMutex,
 * so reads and writes never interleave with a handler running on another thread.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/map_grid.h"
#include "platform/text.h"
#include "server/player_battle.h"
#include "server/server_with_players.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

class PlayerBattle : public ::testing::Test {
protected:
    void SetUp() override {
        // The two cells differ so that acceptance can be seen moving both players to the
        // accepter's cell, (5, 2).
        a = Add("甲", 100, true, 1, 2);
        b = Add("乙", 100, true, 5, 2);
        // An empty nickname sits in the table so EmptyNicknameNamesNoFreeSlot can check that
        // naming "" does not find this slot.
        server.AddPlayer("", 0, false);  // a free slot: no nickname
    }
    Game& game() { return server.game; }
    // A player in the game, with a general of his own.
    int Add(const std::string& nickname, int gold, bool online = true, int x = 1, int y = 2) {
        const int index = server.AddPlayer(nickname, gold, online, x, y);
        server.GiveGeneral(index);
        return index;
    }
    // Returns a copy taken under the lock, so later checks compare a fixed snapshot rather than
    // live data.
    PlayerRecord Player(int index) {
        std::lock_guard lock(game().world.worldMutex);
        return game().world.playerTable[index];
    }
    void SetState(int index, int state) {
        std::lock_guard lock(game().world.worldMutex);
        game().world.playerTable[index].state = state;
    }
    std::string CellName(int x, int y) {
        std::lock_guard lock(game().world.worldMutex);
        return CellAt(game().world.mapGrid, x, y)->GetName();
    }
    std::string LastNews() {
        std::lock_guard lock(game().world.worldMutex);
        const auto& news = game().world.serverState.newsLog;
        return news[news.Count()];
    }
    // Builds the same wire text a client sends and hands it over with the sender's address; 120 is
    // the default power.
    void Challenge(int from, const std::string& target, int power = 120) {
        HandleChallengeRequest(game(), WriteMessage(ChallengeRequest{power, target}), server.AddressOf(from));
    }
    void Accept(int from, const std::string& challenger) {
        HandleChallengeAccept(game(), WriteMessage(ChallengeAccept{challenger}), server.AddressOf(from));
    }

    testing::ServerWithPlayers server;
    int a = 0, b = 0;
};

// The target goes to state 1 while the challenger stays at 0. A second challenger is refused with
// "ddcc1", which carries the target's state 1, and the engaged target hears nothing more.
TEST_F(PlayerBattle, ChallengeEngagesTheTargetAndBlocksASecondChallenger) {
    const int c = Add("丙", 100);
    Challenge(a, "乙", 120);
    EXPECT_EQ(server.ReceivedBy(b), Messages{"hh12     120甲"});
    EXPECT_EQ(server.ReceivedBy(a), Messages{});
    EXPECT_EQ(Player(a).state, 0);
    EXPECT_EQ(Player(b).state, 1);

    Challenge(c, "乙");
    EXPECT_EQ(server.ReceivedBy(c), Messages{"ddcc1"});
    EXPECT_EQ(server.ReceivedBy(b), Messages{});
}

// After acceptance both records are in state 1 and name each other as opponent, and both stand at
// 乙's cell (5, 2); the news line names that cell.
TEST_F(PlayerBattle, AcceptanceStartsTheDuelAtTheAcceptersCell) {
    Challenge(a, "乙");
    server.ReceivedBy(b);
    Accept(b, "甲");
    EXPECT_EQ(server.ReceivedBy(b), Messages{"iiee 0     1甲"});
    EXPECT_EQ(server.ReceivedBy(a), Messages{"iiee 0     2乙"});
    const PlayerRecord pa = Player(a), pb = Player(b);
    EXPECT_EQ(pa.state, 1);
    EXPECT_EQ(pb.state, 1);
    EXPECT_EQ(pa.opponentId, b);
    EXPECT_EQ(pb.opponentId, a);
    for (const PlayerRecord& p : {pa, pb}) {
        EXPECT_EQ(p.cellX, 5);
        EXPECT_EQ(p.cellY, 2);
    }
    EXPECT_EQ(LastNews(), "甲对乙在" + CellName(5, 2) + "展开了一场战役！");
}

// The city value 34 reaches only the defender's message (" 0" goes to the attacker), yet both
// sides still meet at the defender's cell (5, 2).
TEST_F(PlayerBattle, CityDuelTellsOnlyTheDefenderTheCity) {
    // The attacker stands at (3, 4); the owner is away at (5, 2), where the duel is fought.
    StartPlayerBattle(game(), server.AddressOf(a), "乙", {}, false, 34);
    EXPECT_EQ(server.ReceivedBy(a), Messages{"iiee 0     2乙"});
    EXPECT_EQ(server.ReceivedBy(b), Messages{"iiee34     1甲"});
    EXPECT_EQ(Player(a).cellX, 5);
    EXPECT_EQ(Player(a).cellY, 2);
    EXPECT_EQ(Player(b).state, 1);
    EXPECT_EQ(LastNews(), "甲对乙在" + CellName(5, 2) + "展开了一场城池攻防战！");
}

// One row per refusal; senderAfter is the state the sender must be left in, and the target's state
// must not change.
struct RefusalCase {
    const char* name;
    bool request;        // a challenge, else an acceptance
    int senderState;
    int targetState;
    bool targetOnline;
    const char* target;  // nickname named in the message
    const char* answer;  // to the sender
    int senderAfter;
    bool challenged = false;  // the target's challenge waits for the sender's answer
};

// For example, TargetShowsTruceSign has sender 0 and target 2, so the answer is "ddcc2" and the
// sender stays 0; ChallengerAlreadyFighting starts in state 1 and keeps it.
const RefusalCase kRefusals[] = {
    {"ChallengerAlreadyFighting", true, 1, 0, true, "乙", "cc你已在战斗中，不能再挑战别人了！", 1},
    {"NobodyOfThatName", true, 0, 0, true, "无名", "aa没有找到对方！", 0},
    {"NobodyChallengesHimself", true, 0, 0, true, "甲", "aa没有找到对方！", 0},
    {"EmptyNicknameNamesNoFreeSlot", false, 0, 0, true, "", "aa没有找到对方！", 0},
    {"AcceptWithoutAChallenge", false, 0, 0, true, "乙", "aa没有找到对方！", 0},
    {"AcceptSomebodyElsesChallenge", false, 1, 0, true, "乙", "aa没有找到对方！", 0},
    {"TargetOffline", true, 0, 0, false, "乙", "cc对方已经离开战场。", 0},
    {"AcceptAfterChallengerLeft", false, 1, 0, false, "乙", "cc对方已经离开战场。", 0, true},
    {"TargetShowsTruceSign", true, 0, 2, true, "乙", "ddcc2", 0},
    {"TargetHidden", true, 3, 3, true, "乙", "ddcc3", 0},
    {"TargetOnTask", true, 0, 5, true, "乙", "ddcc5", 0},
    {"TargetOutOfTheGame", true, 2, -1, true, "乙", "ddcc-1", 0},
    {"AcceptWhileChallengerBusy", false, 1, 1, true, "乙", "ddcc1", 0, true},
};

// Each round adds a fresh pair and swaps them into a's and b's slots, so the lookup by nickname
// finds this round's records ahead of earlier rounds' duplicates.
TEST_F(PlayerBattle, RefusalsChangeOnlyTheSendersStance) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        const int sender = Add("甲", 100);
        const int target = Add("乙", 100, c.targetOnline);
        // Earlier rounds' records carry the same nicknames: make this round's the first found.
        {
            std::lock_guard lock(game().world.worldMutex);
            auto& table = game().world.playerTable;
            std::swap(table[a], table[sender]);
            std::swap(table[b], table[target]);
            table[a].state = c.senderState;
            // A negative opponent index is how a challenge waiting on this player's answer is
            // recorded here; -b means 乙 challenged 甲.
            table[a].opponentId = c.challenged ? -b : 0;  // b's challenge awaits the answer
            table[b].state = c.targetState;
        }
        if (c.request)
            Challenge(a, c.target);
        else
            Accept(a, c.target);
        EXPECT_EQ(server.ReceivedBy(a), Messages{c.answer});
        // An offline target has nothing to receive, so silence is checked only when he is online.
        if (c.targetOnline) { EXPECT_EQ(server.ReceivedBy(b), Messages{}); }
        EXPECT_EQ(Player(a).state, c.senderAfter);
        EXPECT_EQ(Player(b).state, c.targetState);
    }
}

TEST_F(PlayerBattle, OnlyTheChallengedPlayerCanAccept) {
    const int c = Add("丙", 100);
    Challenge(a, "乙");
    server.ReceivedBy(b);
    // 丙 is refused and nothing changes; 乙's later acceptance still succeeds, so a stray acceptance
    // leaves the pending challenge in place.
    Accept(c, "甲");  // 甲 never challenged 丙
    EXPECT_EQ(server.ReceivedBy(c), Messages{"aa没有找到对方！"});
    EXPECT_EQ(server.ReceivedBy(a), Messages{});
    EXPECT_EQ(Player(a).state, 0);
    EXPECT_EQ(Player(b).state, 1);
    Accept(b, "甲");
    EXPECT_EQ(server.ReceivedBy(b), Messages{"iiee 0     1甲"});
    EXPECT_EQ(Player(a).opponentId, b);
}

TEST_F(PlayerBattle, TruceSignIsDroppedByChallenging) {
    // State 2 is the truce sign named in kRefusals; challenging drops the sender back to 0, and
    // the target still gets his one challenge message.
    SetState(a, 2);
    Challenge(a, "乙");
    EXPECT_EQ(Player(a).state, 0);
    EXPECT_EQ(server.ReceivedBy(b).size(), 1u);
}

TEST_F(PlayerBattle, UnreadableRequestsAreDropped) {
    // The texts are too short, have a non-digit in the power field, and have letters for the
    // power. Each must produce no reply and leave 乙 idle.
    for (const std::string text : {"hh", "hh    12x乙", "hhabcdefgh乙"}) {
        HandleChallengeRequest(game(), text, server.AddressOf(a));
        EXPECT_EQ(server.ReceivedBy(a), Messages{}) << text;
        EXPECT_EQ(Player(b).state, 0) << text;
    }
}

// Two threads challenge 乙 at once. Exactly one message must reach him, and the other challenger
// must get "ddcc1", showing that the first challenge set his state before the second read it.
TEST_F(PlayerBattle, TwoChallengesOfOneTargetAtOnceLetOnlyOneThrough) {
    for (int round = 0; round < 20; ++round) {
        // Resets 乙 each round, since the winning challenge left him in state 1.
        SetState(b, 0);
        // Two challengers of their own each round: each may send only a few challenges in a row.
        const int d = Add("丁" + std::to_string(round), 100);
        const int c = Add("丙" + std::to_string(round), 100);
        std::thread first([&] { Challenge(d, "乙"); });
        std::thread second([&] { Challenge(c, "乙"); });
        first.join();
        second.join();
        const Messages toA = server.ReceivedBy(d), toC = server.ReceivedBy(c), toB = server.ReceivedBy(b);
        ASSERT_EQ(toB.size(), 1u);
        ASSERT_EQ(toA.size() + toC.size(), 1u);
        EXPECT_EQ(toA.empty() ? toC[0] : toA[0], "ddcc1");
    }
}

}  // namespace
}  // namespace lc
