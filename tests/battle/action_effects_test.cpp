/*
 * Tests how an action's boons reach its user and its afflictions reach the other fighter, and the
 * battle text each call appends, using the TurnFixture's world and random source. ApplyActionBoons
 * acts on the given side's own fighter. ApplyActionAfflictions reads the given side's action and
 * lands on the opposite fighter. Text appends to the string passed in, and only afflictions
 * suffered by the own general are told.
 */
#include "battle/action_effects.h"

#include "turn_fixture.h"

namespace lc::testing {
namespace {

class ActionEffectsTest : public TurnFixture {};

// A heal of 40 at 290 HP is capped at 300 here, so only 10 is restored. A negative heal at 999
// leaves the HP at 999 but still appends the "raised by 0" text.
TEST_F(ActionEffectsTest, HealStopsAtTheMaximumAndOverHealAt999) {
    world.ownFighter.SetStrategy(100);
    world.ownFighter.SetHp(290);
    GameEntity heal = Action(2, 14);
    heal.SetHeal(40);
    world.ownAction = heal;
    std::string t;
    ApplyActionBoons(world, BattleSide::Own, t, random);
    EXPECT_EQ(world.ownFighter.GetHp(), 300);
    EXPECT_EQ(t, "赵云的体力恢复了10点。");

    t.clear();
    ApplyActionBoons(world, BattleSide::Own, t, random);  // at full HP: nothing, no text
    EXPECT_EQ(t, "");

    heal.SetHeal(-40);
    world.ownAction = heal;
    world.ownFighter.SetHp(999);
    ApplyActionBoons(world, BattleSide::Own, t, random);
    EXPECT_EQ(world.ownFighter.GetHp(), 999);
    EXPECT_EQ(t, "赵云的体力提升了0点。");
}

// The armour series matches the action's second number (12), so the heal of 50 gains 50 / 5 = 10
// and HP goes from 100 to 160.
TEST_F(ActionEffectsTest, ArmourOfTheActionsSeriesAddsAFifthToTheHeal) {
    world.ownFighter.SetStrategy(100);
    world.ownFighter.SetHp(100);
    world.armourTable[1].SetSeries(12);
    GameEntity heal = Action(2, 12);
    heal.SetHeal(50);
    world.ownAction = heal;
    std::string t;
    ApplyActionBoons(world, BattleSide::Own, t, random);
    EXPECT_EQ(world.ownFighter.GetHp(), 160);
}

TEST_F(ActionEffectsTest, OnlyTheFirstPhraseOfATurnIsPrefixed) {
    world.ownFighter.SetStrategy(100);
    world.ownFighter.SetHp(288);
    GameEntity boon = Action(2, 14);
    boon.SetHeal(12);
    boon.SetForceChange(3);
    boon.SetTroopRestore(100);
    world.ownFighter.SetTroops(5);
    world.ownAction = boon;
    std::string t;
    ApplyActionBoons(world, BattleSide::Own, t, random);
    // Only the first phrase carries the general's name; the troop and force phrases that follow
    // start straight with "的".
    EXPECT_EQ(t, "赵云的体力恢复了12点。的兵力恢复 了！提升了自己的攻击力！");
    EXPECT_EQ(world.ownFighter.GetTroops(), 2000);
}

// A raise of 3 leaves an existing +5 in place, and a suppression of -2 leaves an existing -4 in
// place. Neither change appends any text.
TEST_F(ActionEffectsTest, RaisesAndSuppressionsNeverWeakenAStrongerValue) {
    world.ownFighter.SetForceChange(5);
    GameEntity raise = Action(2, 14);
    raise.SetForceChange(3);
    world.ownAction = raise;
    std::string t;
    ApplyActionBoons(world, BattleSide::Own, t, random);
    EXPECT_EQ(world.ownFighter.GetForceChange(), 5);
    EXPECT_EQ(t, "");

    world.ownFighter.SetForceChange(-4);
    GameEntity suppress = Action(2, 1);
    suppress.SetForceChange(-2);
    world.enemyAction = suppress;
    ApplyActionAfflictions(world, BattleSide::Enemy, t, random);
    EXPECT_EQ(world.ownFighter.GetForceChange(), -4);
    EXPECT_EQ(t, "");
}

TEST_F(ActionEffectsTest, AfflictionsAreToldOnlyWhenTheOwnGeneralSuffersThem) {
    GameEntity curse = Action(2, 1);
    curse.SetPoison(6);
    curse.SetStun(2);
    curse.SetMorale(-3);
    world.enemyAction = curse;
    world.ownAction = curse;
    std::string t;
    // The own action lands on the enemy fighter: poison and stun apply without text.
    ApplyActionAfflictions(world, BattleSide::Own, t, random);  // on the enemy: silent
    EXPECT_EQ(t, "");
    EXPECT_EQ(world.enemyFighter.GetPoison(), 6);
    EXPECT_EQ(world.enemyFighter.GetStun(), 2);
    ApplyActionAfflictions(world, BattleSide::Enemy, t, random);
    EXPECT_EQ(t, "赵云中毒了！兵卒的士气受到了压制！的计策无法施展了！");
}

// The enemy weapon's poison of 9 reaches the own fighter through an attack-type action that
// carries no poison of its own.
TEST_F(ActionEffectsTest, APoisonedWeaponPoisonsThroughAnAttack) {
    world.enemyWeapon.SetPoison(9);
    world.enemyAction = Action(1, 6);
    std::string t;
    ApplyActionAfflictions(world, BattleSide::Enemy, t, random);
    EXPECT_EQ(world.ownFighter.GetPoison(), 9);
    EXPECT_EQ(t, "赵云中毒了！");
}

// At a success rate of 24 the stun never takes hold in 50 tries. At 100 it holds between 700 and
// 820 times in 1000, so even full rate is not certain.
TEST_F(ActionEffectsTest, SuccessRateDecidesWhetherEffectsTakeHold) {
    GameEntity stun = Action(2, 1);
    stun.SetStun(2);
    stun.SetSuccessRate(24);
    world.enemyAction = stun;
    std::string t;
    for (int i = 0; i < 50; ++i) ApplyActionAfflictions(world, BattleSide::Enemy, t, random);
    EXPECT_EQ(world.ownFighter.GetStun(), 0);

    stun.SetSuccessRate(100);
    world.enemyAction = stun;
    int held = 0;
    for (int i = 0; i < 1000; ++i) {
        world.ownFighter.SetStun(0);
        ApplyActionAfflictions(world, BattleSide::Enemy, t, random);
        held += world.ownFighter.GetStun() == 2;
    }
    EXPECT_GT(held, 700);
    EXPECT_LT(held, 820);
}

}  // namespace
}  // namespace lc::testing
