/*
 * Checks the beast attack table and how its records reach a beast: the table's shape and sample
 * values, the attacks OfferableActionIds offers each beast kind with the form from
 * WieldedWeaponForm, and CanUseAction refusing an attack the beast is offered.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/action_rules.h"
#include "tests/data/action_tables.h"
#include "tests/data/equipment_tables.h"

namespace lc {
namespace {

TEST(BeastAttackTable, HoldsThirtyRecords) {
    const Array1<GameEntity> attacks = test::BuiltBeastAttacks();
    ASSERT_EQ(attacks.Count(), kBeastAttackCount);
    for (int id = 1; id <= kBeastAttackCount; ++id) {
        SCOPED_TRACE(id);
        const GameEntity& attack = attacks[id];
        EXPECT_TRUE(test::IsGbk(attack.GetName()));
        EXPECT_TRUE(test::IsGbk(attack.GetDescription()));
        // Ids 1 to 11 are category 1, 12 to 21 category 2 and 22 to 30 category 3.
        EXPECT_EQ(attack.GetCategory(), id <= 11 ? 1 : id <= 21 ? 2 : 3);
        // Attack 30 is the one left without a description.
        EXPECT_EQ(attack.GetDescription().empty(), id == 30);
    }
    EXPECT_EQ(attacks[1].GetForce(), 28);
    EXPECT_EQ(attacks[6].GetName(), "猛 咬");
    EXPECT_EQ(attacks[28].GetNemesis(), 0);
    EXPECT_EQ(attacks[26].GetNemesis(), 7);
    EXPECT_EQ(attacks[27].GetForceChange(), -7);
    EXPECT_EQ(attacks[29].GetForceChange(), 5);
    EXPECT_EQ(attacks[29].GetStrategyChange(), 5);
    EXPECT_EQ(attacks[30].GetMorale(), 5);
    EXPECT_EQ(attacks[30].GetCommand(), 99);
    EXPECT_EQ(attacks[10].GetMaxHp(), 100);
    EXPECT_EQ(attacks[21].GetSpeed(), 90);
}

// The attacks with a requirement that each beast can be offered, with its weapon's form.
TEST(BeastAttackOffer, EachBeastMeetsItsOwnAttacks) {
    // further holds the offered ids outside open; since the size check adds open.size() to it,
    // every open id must be offered too, so kind 17 gets 18 + 3 = 21 attacks.
    struct Case {
        int kind;
        int weaponForm;
        std::vector<int> further;
    };
    const std::vector<Case> cases = {
        {16, 5, {4, 10, 13, 15, 17, 19, 21}},
        {17, 3, {7, 10, 13}},
        {18, 2, {8, 10, 13, 15, 17, 21}},
        {19, 2, {8, 10, 13, 15, 17, 19, 21}},
        {20, 7, {10, 11, 13, 15, 28}},
        {21, 2, {8, 10, 13, 15, 17, 21, 28, 30}},
        {22, 7, {10, 11, 13, 15, 17, 21, 28, 30}},
        {23, 2, {8, 10, 13, 15, 17, 19, 21, 28, 30}},
        {24, 7, {10, 11, 13, 15, 17, 19, 21, 28, 30}},
        {25, 7, {10, 11, 13, 15, 17, 19, 21, 28, 30}},
    };
    const std::set<int> open = {1, 2, 3, 5, 6, 9, 12, 14, 16, 18, 20, 22, 23, 24, 25, 26, 27, 29};
    const Array1<GameEntity> attacks = test::BuiltBeastAttacks();
    const Array1<GameEntity> kinds = test::BuiltKinds();
    const Array1<GameEntity> weapons = test::BuiltWeapons();
    for (const Case& c : cases) {
        SCOPED_TRACE(kinds[c.kind].GetName());
        // The form is checked against the kind's own weapon before the offer uses it.
        EXPECT_EQ(WieldedWeaponForm(kinds[c.kind], weapons), c.weaponForm);
        std::vector<int> further;
        const std::vector<int> offered = test::OfferableActionIds(kinds[c.kind], c.weaponForm, attacks);
        ASSERT_FALSE(offered.empty());
        // Entry 1 is offered whatever its requirements.
        EXPECT_EQ(offered.front(), 1);
        for (int id : offered) {
            if (!open.count(id)) further.push_back(id);
        }
        EXPECT_EQ(further, c.further);
        EXPECT_EQ(offered.size(), open.size() + c.further.size());
    }
}

// Kind 25 at 99 hp meets attack 10's requirements with form 7, and attack 10's MaxHp field reads
// 100, yet CanUseAction refuses it while attack 1 stays usable.
TEST(BeastAttackUse, AWornDownBeastKeepsButCannotUseItsHeavyBite) {
    const Array1<GameEntity> attacks = test::BuiltBeastAttacks();
    GameEntity beast = test::BuiltKinds()[25];
    beast.SetHp(99);
    EXPECT_TRUE(MeetsActionRequirements(beast, 7, attacks[10]));
    EXPECT_FALSE(CanUseAction(beast, attacks[10], 3));
    EXPECT_TRUE(CanUseAction(beast, attacks[1], 1));
}

}  // namespace
}  // namespace lc
