/*
 * Drives scrap finds through ApplyItemFound with numeric codes and HandleItemFound with
 * "iikk"-prefixed messages. It then checks what lands in world.foundScraps and which sound and
 * text follow. It also checks when RequestBattlefieldSearch still messages the server. Each test
 * starts from the WorldActionTest fixture, so scrap counts begin at zero.
 */
#include <gtest/gtest.h>

#include "actions/battlefield_finds.h"
#include "world_action_fixture.h"

namespace lc::testing {
namespace {

using BattlefieldFinds = WorldActionTest;

TEST_F(BattlefieldFinds, ScrapCodesBecomeNamedRecords) {
    const WorldState& world = game.world;
    const GameEntity& weapon42 = world.weaponTable[42];
    struct Case {
        int code;
        int kind, id, series;
        std::string name;
    };
    // In these rows the code's first digit matches the kind, the second the series and the last
    // three the id: 13042 is kind 1, series 3, number 42.
    const Case cases[] = {
        {13042, 1, 42, 3, weapon42.GetName() + "的" + world.weaponPartNames[weapon42.GetCategory()].names[3]},
        {29005, 2, 5, 9, world.armourTable[5].GetName() + "的" + world.armourPartNames[9]},
        {30007, 3, 7, 0, world.skillTable[7].GetName() + "的残卷"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ApplyItemFound(game, c.code);
        // The newest record sits at index Count(), so the list is read from one.
        const GameEntity& scrap = world.foundScraps[world.foundScraps.Count()];
        EXPECT_EQ(scrap.GetKindCode(), c.kind);
        EXPECT_EQ(scrap.GetId(), c.id);
        EXPECT_EQ(scrap.GetSeries(), c.series);
        // Class and level come from the weapon of the same number, whatever the kind.
        EXPECT_EQ(scrap.GetCategory(), world.weaponTable[c.id].GetCategory());
        EXPECT_EQ(scrap.GetLevel(), world.weaponTable[c.id].GetLevel());
        EXPECT_EQ(scrap.GetName(), c.name);
        EXPECT_EQ(TakeSounds(), Sounds{"discover"});
        EXPECT_EQ(Display(), "你搜寻到了一片" + c.name + "，将之收入了行囊。");
        EXPECT_EQ(host.window.Focus(), Control::DisplayBox);
    }
    EXPECT_EQ(world.foundScraps.Count(), 3);
}

TEST_F(BattlefieldFinds, TenFindsInARowAreAllKept) {
    for (int k = 1; k <= 10; ++k) HandleItemFound(game, "iikk" + std::to_string(11010 + k));
    EXPECT_EQ(game.world.foundScraps.Count(), 10);
}

// Codes the tables cannot name are dropped: a bad kind or part, a number past its table or
// past the weapon table that every scrap reads, a weapon without a class.
TEST_F(BattlefieldFinds, CodesNamingNothingAreDropped) {
    const int codes[] = {0, 10042, 16042, 40001, 20029, 20000, 31007, 30101, 11008, -13042, 13101};
    for (int code : codes) ApplyItemFound(game, code);
    // A message whose code part is not a number is dropped too.
    HandleItemFound(game, "iikkabc");
    EXPECT_EQ(game.world.foundScraps.Count(), 0);
    EXPECT_EQ(TakeSounds(), Sounds{});
}

TEST_F(BattlefieldFinds, SearchAsksTheServerUntilNineScrapsAreHeld) {
    // Codes 11011, 11022 up to 11088 leave eight scraps, one short of the limit.
    for (int k = 1; k <= 8; ++k) ApplyItemFound(game, 11000 + k * 11);
    Forget();
    RequestBattlefieldSearch(game);
    EXPECT_EQ(Sent(), Messages{"ffjj     744"});
    // The ninth scrap reaches the limit, so the next search sends nothing and is refused.
    ApplyItemFound(game, 11099);
    TakeSounds();
    RequestBattlefieldSearch(game);
    EXPECT_EQ(Sent(), Messages{});
    EXPECT_EQ(TakeSounds(), Sounds{"ban"});
    EXPECT_EQ(Display(), "你捡到的废铜烂铁太多了，先拿到铁匠铺或成衣铺去换成钱后再来捡吧。");
}

}  // namespace
}  // namespace lc::testing
