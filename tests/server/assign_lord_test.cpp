#include <gtest/gtest.h>

#include "server/assign_lord.h"
#include "server/login_server.h"

namespace lc {
namespace {

using testing::LoginServer;

// The generator after n draws from seed.
Random15 After(uint32_t seed, int draws) {
    Random15 random(seed);
    for (int i = 0; i < draws; ++i) random.Next();
    return random;
}

class DrawLordTest : public ::testing::Test {
protected:
    void SetRarities(int rarity) {
        for (int slot = 1; slot <= 44; ++slot) world().roster[world().lordIds[slot]].SetRarity(rarity);
    }
    World& world() { return server.game.world; }
    LoginServer server{15};
};

// Rarity r can be taken from draw 2 × (r − 1) on: with every lord of rarity 10 the 18th draw
// is the first that can take one, and it takes the lord of the slot it drew.
TEST_F(DrawLordTest, RareLordsComeOnlyAfterManyDraws) {
    SetRarities(10);
    for (uint32_t seed : {1u, 77u, 4242u}) {
        Random15 random(seed);
        const int lord = DrawLord(world(), random);
        Random15 replay = After(seed, 17);
        EXPECT_EQ(lord, world().lordIds[1 + replay.Next() % 15]);
        EXPECT_EQ(random.Next(), After(seed, 18).Next()) << "exactly 18 draws";
    }
}

TEST_F(DrawLordTest, CommonLordAtTheFirstDraw) {
    SetRarities(1);
    Random15 random(5);
    EXPECT_EQ(DrawLord(world(), random), world().lordIds[1 + After(5, 0).Next() % 15]);
    EXPECT_EQ(random.Next(), After(5, 1).Next());
}

TEST_F(DrawLordTest, NoFreeLordInPlayGivesNoneAfter1001Draws) {
    SetRarities(1);
    for (int slot = 1; slot <= 15; ++slot) world().roster[world().lordIds[slot]].SetOwner(slot);
    Random15 random(9);
    EXPECT_EQ(DrawLord(world(), random), 0);  // slots 16-44 are free but out of play
    EXPECT_EQ(random.Next(), After(9, 1001).Next());
}

TEST_F(DrawLordTest, OnlyFreeLivingLordsAreTaken) {
    SetRarities(1);
    for (int slot = 1; slot <= 15; ++slot) world().roster[world().lordIds[slot]].SetOwner(slot);
    const int survivor = world().lordIds[7];
    world().roster[survivor].SetOwner(0);
    world().roster[world().lordIds[3]].SetOwner(0);
    world().roster[world().lordIds[3]].SetHp(0);  // free but dead
    Random15 random(3);
    EXPECT_EQ(DrawLord(world(), random), survivor);
}

TEST_F(DrawLordTest, InstanceWithoutServerDrawsNothing) {
    world().serverState.maxPlayers = 0;
    Random15 random(11);
    EXPECT_EQ(DrawLord(world(), random), 0);
    EXPECT_EQ(random.Next(), After(11, 0).Next());
}

TEST(StartCorner, TheIndexAloneDecides) {
    const struct {
        int index, x, y;
    } cases[] = {{1, 8, 6}, {2, 8, 1}, {3, 1, 1}, {4, 1, 6}, {5, 8, 6}, {8, 1, 6}, {999999, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(StartCornerOf(c.index).x, c.x);
        EXPECT_EQ(StartCornerOf(c.index).y, c.y);
    }
}

}  // namespace
}  // namespace lc
