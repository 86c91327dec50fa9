/*
 * Exercises the move and look queries on the map, including the toll a mover pays to a city's
 * owner. The fixture adds a mover with 500 gold and an owner with 1000, and Move and Look write a
 * MoveRequest or CellLookQuery, drop its first two characters and hand it to DispatchWorldQuery
 * with the player's address. Tests then read what each player received, their gold and position
 * under the world mutex, and how many news lines were added since newsBefore. The last test calls
 * TollDue directly with the same rule the table cases exercise through a move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "server/look_and_move.h"
#include "server/server_with_players.h"
#include "protocol/wire_messages.h"
#include "server/world_query.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

// 成都 at (1, 3); the mover starts south of it at 建宁 (1, 2).
constexpr int kCityX = 1, kCityY = 3;

class LookAndMove : public ::testing::Test {
protected:
    void SetUp() override {
        // Second argument is the starting gold; the toll checks below count from 500 and 1000.
        mover = server.AddPlayer("甲", 500);
        owner = server.AddPlayer("乙", 1000);
        std::lock_guard lock(game().world.worldMutex);
        // Baseline for NewsAdded; tests that loop over cases reset it inside the loop.
        newsBefore = game().world.serverState.newsLog.Count();
    }
    Game& game() { return server.game; }
    MapCell& City() { return game().world.mapGrid[kCityX][kCityY]; }
    PlayerRecord& Player(int index) { return game().world.playerTable[index]; }

    void Move(int index, int x, int y, int cheapToll, int armyPower) {
        const std::string text = WriteMessage(MoveRequest{index, x, y, cheapToll, armyPower});
        DispatchWorldQuery(game(), std::string_view(text).substr(2), server.AddressOf(index));
    }
    void Look(int index, int x, int y) {
        const std::string text = WriteMessage(CellLookQuery{index, x, y});
        DispatchWorldQuery(game(), std::string_view(text).substr(2), server.AddressOf(index));
    }
    int NewsAdded() { return game().world.serverState.newsLog.Count() - newsBefore; }
    // The news log is indexed from 1 to Count, so this is its newest line.
    std::string LastNews() { return game().world.serverState.newsLog[game().world.serverState.newsLog.Count()]; }

    testing::ServerWithPlayers server;
    int mover = 0, owner = 0, newsBefore = 0;
};

// paid is the gold expected to move from mover to owner; prefix is what precedes the mover's name
// in both the owner's message and the news line.
struct TollCase {
    const char* name;
    int defence, toll, armyPower, cheapToll, moverGold;
    int paid;
    const char* prefix;
};

// The owner of 成都 is always online and is told of every toll he takes; an arrival that pays
// nothing is only news.
const TollCase kTollCases[] = {
    {"DefenceBelowFiftyPaysNothing", 49, 30, 200, 0, 500, 0, ""},
    {"NewPlayerPaysNothing", 50, 30, 50, 0, 500, 0, "新人"},
    {"PowerFiftyOnePays", 50, 30, 51, 0, 500, 30, ""},
    {"CheapTollStepPaysOneGold", 80, 60, 300, 1, 500, 1, "执行任务的"},
    {"NewPlayerOnTaskPaysNothing", 80, 60, 40, 1, 500, 0, "执行任务的新人"},
    {"TollCappedAtGold", 50, 80, 100, 0, 50, 50, ""},
    {"TollEqualToGold", 50, 80, 100, 0, 80, 80, ""},
    {"CheapTollNeverBelowZeroGold", 50, 80, 100, 1, 0, 0, "执行任务的"},
};

// Every case resets the city, both players' gold and the mover's start at (1, 2), so cases do not
// depend on one another.
TEST_F(LookAndMove, TollIsSettledWithTheOwner) {
    for (const TollCase& c : kTollCases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(game().world.worldMutex);
            City().SetOwner(owner);
            City().SetDefence(c.defence);
            City().SetToll(c.toll);
            Player(mover).gold = c.moverGold;
            Player(mover).mapX = 1;
            Player(mover).mapY = 2;
            Player(owner).gold = 1000;
            newsBefore = game().world.serverState.newsLog.Count();
        }
        Move(mover, kCityX, kCityY, c.cheapToll, c.armyPower);
        const Messages toOwner = server.ReceivedBy(owner);
        const Messages toMover = server.ReceivedBy(mover);
        std::lock_guard lock(game().world.worldMutex);
        EXPECT_EQ(Player(mover).gold, c.moverGold - c.paid);
        EXPECT_EQ(Player(owner).gold, 1000 + c.paid);
        EXPECT_EQ(Player(mover).mapX, kCityX);
        EXPECT_EQ(Player(mover).mapY, kCityY);
        // The owner's message puts the cell's digits (13 for x 1, y 3) after "iiii", then the toll
        // in a three-wide field, then the prefix and the mover's name; e.g. a 30 toll gives
        // "iiii13 30甲".
        EXPECT_EQ(toOwner, c.paid == 0 ? Messages{} : Messages{"iiii13" + Fixed(c.paid, 3) + c.prefix + "甲"});
        ASSERT_EQ(toMover.size(), 1u);
        // The move reply carries the cell's digits, the owner index in six characters (2 for 乙),
        // the toll in six, a fixed six-wide field, the defence in three, then the owner's name
        // with "_占领".
        EXPECT_EQ(toMover[0], "ss13     2" + Fixed(c.toll, 6) + "    90" + Fixed(c.defence, 3) + "乙_占领");
        EXPECT_EQ(NewsAdded(), 1);
        EXPECT_EQ(LastNews(), std::string(c.prefix) + "甲来到了乙的成都。");
    }
}

// Defence 60 and power 120 pass the rule, so the full toll of 80 moves: the absent owner goes from
// 10 to 90 and the mover from 500 to 420.
TEST_F(LookAndMove, OfflineOwnerIsPaidButNotTold) {
    const int absent = server.AddPlayer("丙", 10, false);
    {
        std::lock_guard lock(game().world.worldMutex);
        City().SetOwner(absent);
        City().SetDefence(60);
        City().SetToll(80);
    }
    Move(mover, kCityX, kCityY, 0, 120);
    EXPECT_EQ(server.ReceivedBy(owner), Messages{});
    EXPECT_EQ(server.ReceivedBy(mover).size(), 1u);
    std::lock_guard lock(game().world.worldMutex);
    EXPECT_EQ(Player(absent).gold, 90);
    EXPECT_EQ(Player(mover).gold, 420);
    EXPECT_EQ(LastNews(), "甲来到了丙的成都。");
}

// With cheapToll 1 and power 300 a toll would be due anywhere owned by another; none is taken in
// the mover's own city, a free city or the wilderness, and the owner field reads 0 where nobody
// holds the cell.
TEST_F(LookAndMove, OwnOrFreeCellTakesNoTollAndTellsNobody) {
    struct Case {
        const char* name;
        int x, y;
        bool ownCity;
        const char* news;
        const char* answer;
    };
    const Case cases[] = {
        {"OwnCity", kCityX, kCityY, true, "甲来到了成都。", "ss13     1    80    90 40甲_占领"},
        {"FreeCity", 1, 4, false, "甲来到了梓潼。", "ss14     0    60    60 15"},
        {"Wilderness", 1, 1, false, "甲来到了高原。", "ss11     0     0     0  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(game().world.worldMutex);
            City().SetOwner(c.ownCity ? mover : 0);
            Player(mover).gold = 500;
            newsBefore = game().world.serverState.newsLog.Count();
        }
        Move(mover, c.x, c.y, 1, 300);
        EXPECT_EQ(server.ReceivedBy(mover), Messages{c.answer});
        EXPECT_EQ(server.ReceivedBy(owner), Messages{});
        std::lock_guard lock(game().world.worldMutex);
        EXPECT_EQ(Player(mover).gold, 500);
        // Comparing x * 10 + y checks both coordinates in one expectation.
        EXPECT_EQ(Player(mover).mapX * 10 + Player(mover).mapY, c.x * 10 + c.y);
        EXPECT_EQ(NewsAdded(), 1);
        EXPECT_EQ(LastNews(), c.news);
    }
}

// Each target lies one step past an edge of the board or at a corner beyond it; both a move and a
// look answer "uubarrier" and leave position, gold and news untouched.
TEST_F(LookAndMove, OffTheBoardAnswersBarrierAlone) {
    const int targets[][2] = {{0, 3}, {9, 3}, {4, 0}, {4, 7}, {0, 0}, {9, 9}};
    for (const auto& t : targets) {
        for (bool move : {false, true}) {
            SCOPED_TRACE(std::to_string(t[0]) + "," + std::to_string(t[1]) + (move ? " move" : " look"));
            if (move)
                Move(mover, t[0], t[1], 0, 300);
            else
                Look(mover, t[0], t[1]);
            EXPECT_EQ(server.ReceivedBy(mover), Messages{"uubarrier"});
            std::lock_guard lock(game().world.worldMutex);
            EXPECT_EQ(Player(mover).mapX, 1);
            EXPECT_EQ(Player(mover).mapY, 2);
            EXPECT_EQ(Player(mover).gold, 500);
            EXPECT_EQ(NewsAdded(), 0);
        }
    }
}

TEST_F(LookAndMove, LookAnswersTheCellAndChangesNothing) {
    {
        std::lock_guard lock(game().world.worldMutex);
        City().SetOwner(owner);
        City().SetDefence(70);
    }
    Look(mover, kCityX, kCityY);
    Look(mover, 1, 4);
    // A look answers with "tt" and the same fields a move's "ss" reply carries, and the mover
    // stays at (1, 2), read as 12.
    EXPECT_EQ(server.ReceivedBy(mover), (Messages{"tt13     2    80    90 70乙_占领", "tt14     0    60    60 15"}));
    EXPECT_EQ(server.ReceivedBy(owner), Messages{});
    std::lock_guard lock(game().world.worldMutex);
    EXPECT_EQ(Player(mover).mapX * 10 + Player(mover).mapY, 12);
    EXPECT_EQ(Player(mover).gold, 500);
    EXPECT_EQ(Player(owner).gold, 1000);
    EXPECT_EQ(NewsAdded(), 0);
}

// An occupier index that the table does not hold (a damaged snapshot) reads as no occupier.
TEST_F(LookAndMove, OwnerOutsideTheTableIsNoOwner) {
    {
        std::lock_guard lock(game().world.worldMutex);
        // With 77 as occupier the reply shows owner 0 and no name, and no toll is taken despite
        // defence 90.
        City().SetOwner(77);
        City().SetDefence(90);
    }
    Move(mover, kCityX, kCityY, 0, 300);
    EXPECT_EQ(server.ReceivedBy(mover), Messages{"ss13     0    80    90 90"});
    std::lock_guard lock(game().world.worldMutex);
    EXPECT_EQ(Player(mover).gold, 500);
    EXPECT_EQ(LastNews(), "甲来到了成都。");
}

// The rule as the cases show it: nothing below defence 50 or at power 50 or less; a cheap toll is
// 1 gold; otherwise the toll, capped at the mover's gold (80 against 50 gold gives 50) and never
// below zero (gold -5 gives 0).
TEST(TollDue, FollowsTheTollRule) {
    struct Case {
        int defence, toll, armyPower;
        bool cheap;
        int gold, due;
    };
    const Case cases[] = {
        {49, 30, 200, false, 500, 0}, {50, 30, 50, false, 500, 0}, {50, 30, 51, false, 500, 30},
        {50, 30, 51, true, 500, 1},   {50, 80, 90, false, 50, 50}, {50, 80, 90, false, -5, 0},
    };
    for (const Case& c : cases) {
        MapCell cell;
        cell.SetDefence(c.defence);
        cell.SetToll(c.toll);
        EXPECT_EQ(TollDue(cell, c.armyPower, c.cheap, c.gold), c.due)
            << c.defence << " " << c.toll << " " << c.armyPower << " " << c.cheap << " " << c.gold;
    }
}

}  // namespace
}  // namespace lc
