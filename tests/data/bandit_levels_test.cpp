/*
 * Checks the level rules for bandits: MakeBanditAtLevel raises a copy of a kind, TaskTopLevel
 * turns army power into a top level, and the Draw functions, sampled from one seeded Random15,
 * keep to their level ranges.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/bandit_levels.h"
#include "tests/data/action_tables.h"

namespace lc {
namespace {

// Max hp rises 6 a level from kind 1's 60 (66 at level 1, 108 at level 8) and command 5 a level
// (40 at level 1, 75 at level 8), with troops at command times 100; force and moves stay the
// kind's, and the kind itself is left unchanged.
TEST(BanditLevels, ALevelRaisesTheCopyNotTheKind) {
    struct Case {
        int level, maxHp, command, weapon, armour;
    };
    const std::vector<Case> cases = {{1, 66, 40, 12, 3}, {2, 72, 45, 19, 3}, {5, 90, 60, 26, 9}, {6, 96, 65, 33, 9}, {8, 108, 75, 40, 12}};
    const Array1<GameEntity> kinds = test::BuiltKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const GameEntity robber = MakeBanditAtLevel(kinds[1], c.level);
        EXPECT_EQ(robber.GetLevel(), c.level);
        EXPECT_EQ(robber.GetMaxHp(), c.maxHp);
        EXPECT_EQ(robber.GetHp(), c.maxHp);
        EXPECT_EQ(robber.GetCommand(), c.command);
        EXPECT_EQ(robber.GetTroops(), c.command * 100);
        EXPECT_EQ(robber.GetWeaponAt(1), c.weapon);
        EXPECT_EQ(robber.GetArmourAt(1), c.armour);
        EXPECT_EQ(robber.GetForce(), kinds[1].GetForce());
        EXPECT_EQ(robber.GetMoveCount(), kinds[1].GetMoveCount());
    }
    EXPECT_EQ(kinds[1].GetMaxHp(), 60);
    EXPECT_EQ(kinds[1].GetWeaponAt(1), 2);
}

// Power up to 50 gives level 1, 51 gives 2, 101 gives 3, and 201 or more stays at 5.
TEST(BanditLevels, TopLevelFollowsArmyPower) {
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {50, 1}, {51, 2}, {101, 3},
                                                    {201, 5}, {250, 5}, {10000, 5}};
    for (auto [power, level] : cases) EXPECT_EQ(TaskTopLevel(power), level) << power;
}

// Collects the distinct levels over a number of draws; the test expects every level of a range to
// turn up in 500.
std::set<int> Levels(int draws, auto draw) {
    std::set<int> seen;
    for (int i = 0; i < draws; ++i) seen.insert(draw());
    return seen;
}

// All draws share one generator seeded with 7, so the results depend on the order of calls; escort
// robbers reach level 6 at 2000 but only 5 at 100000.
TEST(BanditLevels, DrawnLevelsStayInTheirRanges) {
    Random15 random(7);
    EXPECT_EQ(Levels(500, [&] { return DrawEscortRobberLevel(399, random); }), (std::set<int>{1}));
    EXPECT_EQ(Levels(500, [&] { return DrawEscortRobberLevel(1600, random); }),
              (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Levels(500, [&] { return DrawEscortRobberLevel(2000, random); }),
              (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Levels(500, [&] { return DrawEscortRobberLevel(100000, random); }),
              (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Levels(500, [&] { return DrawWantedManLevel(1, random); }), (std::set<int>{6}));
    EXPECT_EQ(Levels(500, [&] { return DrawWantedManLevel(5, random); }), (std::set<int>{6, 7, 8}));
    EXPECT_EQ(Levels(500, [&] { return DrawSuppressionBanditLevel(3, random); }), (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace lc
