#include <gtest/gtest.h>

#include <string>

#include "server/client_left.h"
#include "server/desertion.h"
#include "server/server_with_players.h"

namespace lc {
namespace {

constexpr int kNow = 500000;
constexpr int kGeneral = 100;

class Desertion : public ::testing::Test {
protected:
    void SetUp() override {
        world().gameClock = kNow;
        game().random.Seed(7);
    }
    World& world() { return server.game.world; }
    Game& game() { return server.game; }
    GameEntity& General(int id) { return world().roster[id]; }
    PlayerRecord& Player(int index) { return world().playerTable[index]; }

    // A player away for absence seconds (online players stay online).
    int Player(const std::string& nickname, int absence, int score = 0, bool online = false) {
        const int index = server.AddPlayer(nickname, 100, online);
        Player(index).lastSeenTime = kNow - absence;
        Player(index).score = score;
        return index;
    }
    void Give(int id, int owner, int category = 0, int x = 0, int y = 0) {
        GameEntity& g = General(id);
        g.SetOwner(owner);
        g.SetCategory(category);
        g.SetMapX(x);
        g.SetMapY(y);
    }
    bool Deserted(int id) { return General(id).GetOwner() == 0; }
    std::string LastNews() { return world().serverState.newsLog[world().serverState.newsLog.Count()]; }

    testing::ServerWithPlayers server;
};

struct Case {
    const char* name;
    bool online;
    int score, absence, hp, troops, category;
    bool deserts;
};

const Case kCases[] = {
    {"OnlineOwnerKeepsHim", true, 0, 900000, 50, 5000, 0, false},
    {"PastSixteenHours", false, 0, 57601, 50, 5000, 0, true},
    {"AtSixteenHoursStays", false, 0, 57600, 50, 5000, 0, false},
    {"ScoreHundredMovesTheLimitUp", false, 100, 58600, 50, 5000, 0, false},
    {"ScoreHundredPastTheLimit", false, 100, 58601, 50, 5000, 0, true},
    {"WornOutLeavesAfterTwelveHours", false, 0, 43201, 9, 99, 0, true},
    {"WornOutAtTwelveHoursStays", false, 0, 43200, 9, 99, 0, false},
    {"StaminaTenWaitsForSixteen", false, 0, 43201, 10, 99, 0, false},
    {"TroopsHundredWaitsForSixteen", false, 0, 43201, 9, 100, 0, false},
    {"NoStaminaNeverDeserts", false, 0, 900000, 0, 0, 0, false},
    {"LordPastTwentyFourHours", false, 0, 86401, 50, 5000, 1, true},
    {"LordAtTwentyFourHoursStays", false, 0, 86400, 50, 5000, 1, false},
    {"LordOutOfPlayCountsAsOrdinary", false, 0, 57601, 50, 5000, 2, true},
};

class DesertionCases : public Desertion, public ::testing::WithParamInterface<Case> {};

TEST_P(DesertionCases, WhoLeavesAndWhen) {
    const Case& c = GetParam();
    const int owner = Player("甲", c.absence, c.score, c.online);
    Give(kGeneral, owner, c.category);
    General(kGeneral).SetHp(c.hp);
    General(kGeneral).SetTroops(c.troops);
    const int newsBefore = world().serverState.newsLog.Count();
    ProcessDesertions(game());
    EXPECT_EQ(Deserted(kGeneral), c.deserts);
    if (c.deserts) {
        const GameEntity& g = General(kGeneral);
        EXPECT_EQ(g.GetHp(), g.GetMaxHp());
        EXPECT_EQ(g.GetTroops(), 100 * g.GetCommand());
        const std::string text = "甲长期不离朝政，部下军心涣散，士气低落。终于，" + g.GetName() +
                                 (c.category == 1 ? "心灰意冷，" : "") + "率本部人马，趁夜出逃，去别处寻找明主了。";
        EXPECT_EQ(LastNews(), text);
        EXPECT_EQ(Player(owner).offlineEvents[Player(owner).offlineEvents.Count()], text);
    } else {
        EXPECT_EQ(world().serverState.newsLog.Count(), newsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Generals, DesertionCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Desertion, ALordWaitsWhileAnOrdinaryGeneralOfHisOwnerGoes) {
    const int owner = Player("甲", 100000);
    Give(10, owner, 1);
    Give(kGeneral, owner);
    ProcessDesertions(game());
    EXPECT_TRUE(Deserted(kGeneral));
    EXPECT_FALSE(Deserted(10));
    ProcessDesertions(game());
    EXPECT_TRUE(Deserted(10));
}

TEST_F(Desertion, OneOrdinaryGeneralAndOneLordOfAnotherOwnerGoPerRun) {
    const int a = Player("甲", 100000), b = Player("乙", 100000), c = Player("丙", 100000);
    Give(101, a);
    Give(102, a);
    Give(103, b);
    Give(10, c, 1);
    ProcessDesertions(game());
    EXPECT_EQ(Deserted(101) + Deserted(102) + Deserted(103), 1);
    EXPECT_TRUE(Deserted(10));
}

TEST_F(Desertion, TheLastGuardToLeaveGivesUpTheCity) {
    const int owner = Player("甲", 100000);
    MapCell& city = world().mapGrid[3][4];
    city.SetOwner(owner);
    city.SetDefence(300);
    city.SetToll(40);
    Give(101, owner, 0, 3, 4);
    Give(102, owner, 0, 3, 4);
    ProcessDesertions(game());
    const int first = Deserted(101) ? 101 : 102;
    EXPECT_EQ(General(first).GetMapX(), 0);
    EXPECT_EQ(General(first).GetMapY(), 0);
    EXPECT_EQ(city.GetOwner(), owner);
    ProcessDesertions(game());
    EXPECT_TRUE(Deserted(101) && Deserted(102));
    EXPECT_EQ(city.GetOwner(), 0);
    EXPECT_EQ(city.GetDefence(), 300);
    EXPECT_EQ(city.GetToll(), 40);
    EXPECT_EQ(LastNews(), city.GetName() + "无人把守，重新沦为一座空城。");
}

TEST_F(Desertion, ALordsFlightNeverGivesUpACity) {
    const int owner = Player("甲", 100000);
    world().mapGrid[3][4].SetOwner(owner);
    Give(10, owner, 1, 3, 4);
    ProcessDesertions(game());
    EXPECT_TRUE(Deserted(10));
    EXPECT_EQ(General(10).GetMapX(), 0);
    EXPECT_EQ(world().mapGrid[3][4].GetOwner(), owner);
}

// The absence runs from the clock at which the player left.
TEST_F(Desertion, AbsenceCountsFromTheMomentThePlayerLeft) {
    const int owner = Player("甲", 0, 0, true);
    Give(kGeneral, owner);
    world().gameClock = 1000;
    OnServerClientLeft(game(), server.AddressOf(owner));
    world().gameClock = 1000 + 57600;
    ProcessDesertions(game());
    EXPECT_FALSE(Deserted(kGeneral));
    world().gameClock += 1;
    ProcessDesertions(game());
    EXPECT_TRUE(Deserted(kGeneral));
}

TEST_F(Desertion, AnOwnerWithoutARecordIsPassedOver) {
    Give(kGeneral, 77);
    ProcessDesertions(game());
    EXPECT_FALSE(Deserted(kGeneral));
}

}  // namespace
}  // namespace lc
