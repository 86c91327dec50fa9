/*
 * Drives UpdateBeasts with a fixed clock and a seeded random source to check the hourly cycle. It
 * covers spawning on an empty map (certain from minute 31, a draw before that), the full-hour
 * reset of hunts and arena champions, and one-cell moves that keep beasts on the board and off
 * each other. It also checks the news line each step writes. Where builds the same
 * name-and-province fragment the announcements use, so the expected news is assembled from the
 * beasts actually placed. Most tests loop over seeds because a single update depends on the draw.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/random.h"
#include "server/beasts.h"
#include "server/beasts_on_map.h"

namespace lc {
namespace {

// The fixed opening of spawn news, and the opening and closing of move news; the pieces between
// them come from Where.
const std::string kSpawnOpening = "官府告示：民间出现大型猛兽，吃人成性，祸害一方，现有";
const std::string kMoveOpening = "官府通告猛 兽最新动向：";
const std::string kMoveClosing = "请各位统帅相互转告！";

class Beasts : public testing::BeastsOnMap {
protected:
    // Only the hour and minute vary between tests; the date stays fixed.
    void At(int hour, int minute) { server.host.clock.Set({2026, 12, 14, hour, minute, 0}); }
    std::string Where(const GameEntity& beast) {
        return beast.GetName() + "在" + BeastProvinceName(world(), beast.GetMapX(), beast.GetMapY()) + "，";
    }
};

TEST_F(Beasts, ABeastIsPlacedByTheProvinceOfItsCell) {
    // (1, 3) lies in a province, (8, 6) is on the board but in no province, and cells off the 8 ×
    // 6 board give an empty name.
    EXPECT_EQ(BeastProvinceName(world(), 1, 3), "益州");  // 成都
    EXPECT_EQ(BeastProvinceName(world(), 8, 6), "荒野");
    EXPECT_EQ(BeastProvinceName(world(), 9, 6), "");
    EXPECT_EQ(BeastProvinceName(world(), 0, 0), "");
}

// Pairs an hour with the many-headed kind that spawns at that hour and its number of heads.
struct SpawnCase {
    int hour;
    int manyHeadedKind, heads;
};

// Hours 23 and 0 are checked alongside the 12–14 run.
const SpawnCase kSpawnCases[] = {{12, 23, 3}, {13, 24, 6}, {14, 25, 9}, {23, 25, 9}, {0, 23, 3}};

class BeastSpawns : public Beasts, public ::testing::WithParamInterface<SpawnCase> {};

// From minute 31 on an empty map always fills: three ordinary beasts and the hour's
// many-headed one, every beast on a cell of its own, all announced in creation order.
TEST_P(BeastSpawns, ThreeOrdinaryBeastsAndTheHoursHeadsOnCellsOfTheirOwn) {
    const SpawnCase& c = GetParam();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The map is cleared for each seed, so every run starts empty.
        world().beasts.Clear();
        game().random.Seed(seed);
        At(c.hour, 35);
        UpdateBeasts(game());
        const EntityArray& beasts = world().beasts;
        // At hour 13, for example, 3 + 6 = 9 beasts.
        ASSERT_EQ(beasts.Count(), 3 + c.heads) << seed;
        std::set<int> cells;
        std::string pieces;
        for (int i = 1; i <= beasts.Count(); ++i) {
            const GameEntity& beast = beasts[i];
            if (i <= 3) {
                EXPECT_GE(beast.GetId(), 16);
                EXPECT_LE(beast.GetId(), 22);
            } else {
                EXPECT_EQ(beast.GetId(), c.manyHeadedKind);
            }
            EXPECT_EQ(beast.GetName(), world().banditKindTable[beast.GetId()].GetName());
            EXPECT_EQ(beast.GetEngagement(), 0);
            // x * 10 + y is unique because y never exceeds 6, so the set's size equals the beast
            // count only if no two beasts share a cell.
            cells.insert(beast.GetMapX() * 10 + beast.GetMapY());
            EXPECT_TRUE(beast.GetMapX() >= 1 && beast.GetMapX() <= 8 && beast.GetMapY() >= 1 && beast.GetMapY() <= 6);
            pieces += Where(beast);
        }
        EXPECT_EQ(cells.size(), static_cast<size_t>(beasts.Count())) << seed;
        // The pieces were added in index order, so this also checks that the announcement follows
        // creation order.
        EXPECT_EQ(LastNews(), kSpawnOpening + pieces + "出现于不同城镇，急需能人前往剿除，官府必有重赏！");
    }
}

INSTANTIATE_TEST_SUITE_P(Hours, BeastSpawns, ::testing::ValuesIn(kSpawnCases));

// Up to minute 30 an empty map fills only on a draw of random(minute, 45) of 30 or more.
TEST_F(Beasts, EarlyInTheHourTheSpawnIsADraw) {
    for (int minute : {0, 5, 25, 30}) {
        int spawned = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            world().beasts.Clear();
            const int newsBefore = world().serverState.newsLog.Count();
            game().random.Seed(seed);
            // A second generator with the same seed replays the update's draw of random(minute,
            // 45); the map fills when the draw is 30 or more.
            Random15 same(seed);
            const bool expected = same.Range(minute, 45) >= 30;
            At(10, minute);
            UpdateBeasts(game());
            EXPECT_EQ(!world().beasts.Empty(), expected) << minute << " " << seed;
            EXPECT_EQ(world().serverState.newsLog.Count(), newsBefore + (expected ? 1 : 0));
            spawned += expected;
        }
        // At minute 30 the lowest possible draw is already 30, so all 60 seeds spawn; earlier
        // minutes must miss at least once.
        if (minute == 30) EXPECT_EQ(spawned, 60);
        else EXPECT_LT(spawned, 60);
    }
}

TEST_F(Beasts, TheFullHourSweepsBeastsUnderHuntAndEveryChampion) {
    // A hunted beast and a killed one, plus two champions set on the arena table.
    Put(16, 2, 2, 3);
    Put(24, 5, 5, -1);
    world().arenaChampions[2][3] = 77;
    world().arenaChampions[4][1] = 5;
    // The map is not cleared between seeds, so each run starts from the beasts the previous run
    // left.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        game().random.Seed(seed);
        At(9, 0);
        UpdateBeasts(game());
        for (const GameEntity& beast : world().beasts) EXPECT_EQ(beast.GetEngagement(), 0);
        // Either no beast remains, or a fresh set of 3 ordinary beasts and hour 9's three heads
        // stands there.
        EXPECT_TRUE(world().beasts.Empty() || world().beasts.Count() == 3 + 3);
        for (int level = 1; level <= 4; ++level)
            for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(world().arenaChampions[level][kind], 0);
    }
}

// A step off the board ends where it began; a step goes along one axis by at most one.
TEST_F(Beasts, ABeastOnTheEdgeStaysOnTheBoard) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        world().beasts.Clear();
        // Kind 20 sits in the board's far corner, (8, 6).
        Put(20, 8, 6);
        game().random.Seed(seed);
        At(10, 15);
        UpdateBeasts(game());
        const GameEntity& beast = world().beasts[1];
        EXPECT_TRUE(beast.GetMapX() == 8 || beast.GetMapX() == 7) << seed;
        EXPECT_TRUE(beast.GetMapY() == 6 || beast.GetMapY() == 5) << seed;
        // The beast ends at most one step from the corner, and only along one axis.
        EXPECT_LE((8 - beast.GetMapX()) + (6 - beast.GetMapY()), 1);
        EXPECT_EQ(LastNews(), kMoveOpening + Where(beast) + kMoveClosing);
    }
}

TEST_F(Beasts, AFreeBeastNeverStepsOntoAnotherEvenAKilledOne) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        world().beasts.Clear();
        // The free beast at (4, 3) has every neighbour taken: killed beasts at (3, 3), (5, 3) and
        // (4, 4), and a hunted head at (4, 2).
        Put(17, 4, 3);
        Put(18, 3, 3, -1);
        Put(19, 5, 3, -1);
        Put(23, 4, 2, 2);
        Put(23, 4, 4, -1);
        game().random.Seed(seed);
        At(10, 20);
        UpdateBeasts(game());
        // With no free neighbour, the beast stays put for every seed.
        EXPECT_EQ(world().beasts[1].GetMapX(), 4);
        EXPECT_EQ(world().beasts[1].GetMapY(), 3);
        // The hunted head is named as fighting; killed beasts are not named.
        EXPECT_EQ(LastNews(), kMoveOpening + Where(world().beasts[1]) + world().beasts[4].GetName() + "正在战斗，" +
                                  kMoveClosing);
    }
}

TEST_F(Beasts, AMoveIsAnnouncedEvenWhenNoBeastIsNamed) {
    Put(16, 1, 1, -1);
    At(10, 40);
    UpdateBeasts(game());
    // With only a killed beast there is nothing to name, yet the news line is still written.
    EXPECT_EQ(LastNews(), kMoveOpening + kMoveClosing);
    EXPECT_EQ(world().beasts.Count(), 1);  // a killed set is not replaced before the full hour
}

}  // namespace
}  // namespace lc
