/*
 * Checks the bandit and beast kinds from BuiltKinds: the layout every kind shares, the default
 * armour DeriveRosterValues gives the bandits, that equipment and skill ids land on the intended
 * records of the other tables, and the stats of kind 25.
 */
#include <gtest/gtest.h>

#include "data/armour_table.h"
#include "data/bandit_levels.h"
#include "tests/data/action_tables.h"
#include "tests/data/equipment_tables.h"

namespace lc {
namespace {

// Ids from kFirstBeastKind on are beasts: beast faction, level 9 (10 from kFirstManyHeadedKind),
// kind codes 37 to 46 and a weapon id of 96 or more; the others have level 0, codes 19 to 23 and
// weapons up to 6. Only ids 6 to 21 other than 10 hold one special skill.
TEST(BanditKindTable, HoldsTwentyFiveKinds) {
    const Array1<GameEntity> kinds = test::BuiltKinds();
    ASSERT_EQ(kinds.Count(), kBanditKindCount);
    for (int id = 1; id <= kBanditKindCount; ++id) {
        SCOPED_TRACE(id);
        const GameEntity& kind = kinds[id];
        const bool beast = id >= kFirstBeastKind;
        EXPECT_TRUE(test::IsGbk(kind.GetName()));
        EXPECT_FALSE(kind.GetDescription().empty());
        EXPECT_TRUE(test::IsGbk(kind.GetDescription()));
        EXPECT_EQ(kind.GetSeries(), 13);
        EXPECT_EQ(kind.GetFaction() == kBeastFaction, beast);
        EXPECT_EQ(kind.GetLevel(), beast ? (id >= kFirstManyHeadedKind ? 10 : 9) : 0);
        EXPECT_GE(kind.GetKindCode(), beast ? 37 : 19);
        EXPECT_LE(kind.GetKindCode(), beast ? 46 : 23);
        // Asserted because the checks below read the first entry of each list.
        ASSERT_EQ(kind.GetWeaponCount(), 1);
        ASSERT_EQ(kind.GetArmourCount(), 1);
        EXPECT_TRUE(beast ? kind.GetWeaponAt(1) >= 96 : kind.GetWeaponAt(1) <= 6);
        EXPECT_LE(kind.GetArmourAt(1), kArmourCount);
        const bool holdsSkill = (id >= 6 && id <= 21 && id != 10);
        ASSERT_EQ(kind.GetSkillCount(), holdsSkill ? 1 : 0);
        if (holdsSkill) {
            EXPECT_GE(kind.GetSkillAt(1), 1);
            EXPECT_LE(kind.GetSkillAt(1), kLastSpecialSkill);
        }
    }
}

// A bandit wears armour 1 when force is strictly above strategy and 2 otherwise: kind 1 (75 over
// 42) gets 1, kind 2 (65 under 70) gets 2.
TEST(BanditKindTable, BanditsWearTheirDefaultArmour) {
    const Array1<GameEntity> kinds = test::BuiltKinds();
    EXPECT_EQ(kinds[1].GetArmourAt(1), 1);  // force 75 over strategy 42
    EXPECT_EQ(kinds[2].GetArmourAt(1), 2);  // force 65 under strategy 70
    for (int id = 1; id < kFirstBeastKind; ++id) {
        EXPECT_EQ(kinds[id].GetArmourAt(1), kinds[id].GetForce() > kinds[id].GetStrategy() ? 1 : 2) << id;
    }
    EXPECT_EQ(kinds[16].GetArmourAt(1), 19);
    EXPECT_EQ(kinds[25].GetArmourAt(1), 28);
    // A tie gives the robe.
    GameEntity tie;
    tie.SetForce(50);
    tie.SetStrategy(50);
    // Equal force and strategy fail the strict comparison, so a tie ends with armour 2.
    DeriveGeneralValues(tie, 1, DefaultArmourRule::kForceOverStrategy);
    EXPECT_EQ(tie.Armours(), std::vector<int>{2});
}

// Ids are resolved in freshly built weapon, armour and skill tables and checked by name, so
// renumbering any of those tables breaks this test.
TEST(BanditKindTable, EquipmentAndSkillIdsNameTheRightRecords) {
    const Array1<GameEntity> kinds = test::BuiltKinds();
    const Array1<GameEntity> weapons = test::BuiltWeapons();
    const Array1<GameEntity> armour = test::BuiltArmour();
    const Array1<GameEntity> skills = test::BuiltSkills();
    EXPECT_EQ(weapons[kinds[1].GetWeaponAt(1)].GetName(), "柴刀");
    EXPECT_EQ(weapons[kinds[4].GetWeaponAt(1)].GetName(), "#短斧");
    EXPECT_EQ(weapons[kinds[16].GetWeaponAt(1)].GetName(), "兽爪剑");
    EXPECT_EQ(armour[kinds[16].GetArmourAt(1)].GetName(), "凤凰羽衣");
    EXPECT_EQ(armour[kinds[25].GetArmourAt(1)].GetName(), "兽王神甲");
    EXPECT_EQ(skills[kinds[8].GetSkillAt(1)].GetName(), "百步穿杨");
    EXPECT_EQ(skills[kinds[21].GetSkillAt(1)].GetName(), "虎痴神力");
}

TEST(BanditKindTable, TheNineHeadedDragon) {
    const GameEntity dragon = test::BuiltKinds()[25];
    EXPECT_EQ(dragon.GetName(), "九头蛟龙");
    EXPECT_EQ(dragon.GetMaxHp(), 920);
    EXPECT_EQ(dragon.GetCommand() * 100, 20000);
    EXPECT_EQ(dragon.GetKindCode(), 46);
    EXPECT_EQ(dragon.GetMoveSoundType(), 9);
    EXPECT_EQ(dragon.GetWeaponAt(1), 100);
    EXPECT_EQ(dragon.GetMoveCount(), 10);
    EXPECT_EQ(dragon.GetSkillCount(), 0);
}

}  // namespace
}  // namespace lc
