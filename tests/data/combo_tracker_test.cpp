/*
 * Checks combination arts: RecordComboAction keeps the tracker's Skills list newest first and at
 * most nine long, and its KeyItems as the last item used; FindComboArt matches that list and key
 * item against the skill table under the weapon and armour levels; OfferComboArt puts a found art
 * into a one-entry menu under its grade name and clears the tracker. Each test gets fresh tables
 * and a general holding weapon 1 and armour 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/combo_tracker.h"
#include "tests/data/action_tables.h"
#include "tests/data/equipment_tables.h"

namespace lc {
namespace {

class ComboTrackerTest : public ::testing::Test {
protected:
    // Uses the action of that kind and id from menu position 2, as the player would.
    void Use(int kindCode, int id) {
        // Any kind code other than move or item picks the skill table.
        const Array1<GameEntity>& table =
            kindCode == kMoveKindCode ? moves : kindCode == kItemKindCode ? items : skills;
        RecordComboAction(tracker, table[id], 2);
    }
    // The general wields weapon 1 and wears armour 1; their levels are set in copies of the tables.
    int Offer(int weaponLevel, int armourLevel) {
        weapons[1].SetLevel(weaponLevel);
        armour[1].SetLevel(armourLevel);
        return OfferComboArt(skills, weapons, armour, gradeNames, general, tracker, menu);
    }

    Array1<GameEntity> moves = test::BuiltMoves();
    Array1<GameEntity> skills = test::BuiltSkills();
    Array1<GameEntity> items = test::BuiltItemActions();
    Array1<GameEntity> weapons = test::BuiltWeapons();
    Array1<GameEntity> armour = test::BuiltArmour();
    // A menu entry is named by the art's grade name followed by its skill name, grade 1 for art
    // 79; entry 0 is blank.
    Array1<std::string> gradeNames{"", "奥义", "大奥义", "烽烟奥义", "必杀奥义", "绝对奥义", "终极奥义", "最终奥义"};
    GameEntity general = [] {
        GameEntity g;
        g.InsertWeapon(1);
        g.InsertArmour(1);
        return g;
    }();
    GameEntity tracker = [] {
        GameEntity t;
        // One key-item slot, which each item used overwrites.
        t.ResizeKeyItems(1);
        return t;
    }();
    Array1<GameEntity> menu;
};

TEST_F(ComboTrackerTest, ArtSeventyNineNeedsItsMovesInOrder) {
    Use(kMoveKindCode, 29);
    Use(kMoveKindCode, 30);
    Use(kItemKindCode, 2);
    EXPECT_EQ(Offer(4, 4), 79);
    ASSERT_EQ(menu.Count(), 1);
    EXPECT_EQ(menu[1].GetName(), "奥义仁者无敌");
    EXPECT_EQ(skills[79].GetName(), "仁者无敌");
    // Offering forgets everything: the next rebuild offers nothing.
    EXPECT_EQ(tracker, GameEntity());
    EXPECT_EQ(Offer(4, 4), 0);
    EXPECT_EQ(menu.Count(), 1);
}

TEST_F(ComboTrackerTest, TheWrongOrderEarnsNothing) {
    Use(kMoveKindCode, 30);
    Use(kMoveKindCode, 29);
    Use(kItemKindCode, 2);
    EXPECT_EQ(Offer(10, 10), 0);
    EXPECT_TRUE(menu.Empty());
    EXPECT_EQ(tracker.Skills(), (std::vector<int>{29, 30}));
}

TEST_F(ComboTrackerTest, OtherActionsBetweenTheMovesDoNotBreakTheChain) {
    Use(kMoveKindCode, 29);
    Use(kSkillKindCode, 17);
    Use(kMoveKindCode, 5);
    Use(kMoveKindCode, 30);
    RecordComboAction(tracker, moves[1], 1);  // the plain attack records nothing
    Use(kItemKindCode, 2);
    // Newest first; skill 17 leaves a 0, and the moves still match in order with other entries
    // between them.
    EXPECT_EQ(tracker.Skills(), (std::vector<int>{30, 5, 0, 29}));
    EXPECT_EQ(Offer(4, 4), 79);
}

TEST_F(ComboTrackerTest, OnlyTheNineNewestActionsCount) {
    Use(kMoveKindCode, 29);
    Use(kMoveKindCode, 30);
    for (int i = 0; i < 7; ++i) Use(kMoveKindCode, 5);
    EXPECT_EQ(tracker.GetSkillCount(), 9);
    Use(kItemKindCode, 2);
    EXPECT_EQ(FindComboArt(skills, tracker, 4, 4), 79);
    Use(kMoveKindCode, 5);  // the tenth pushes 29 out
    EXPECT_EQ(tracker.GetSkillCount(), 9);
    EXPECT_EQ(tracker.GetSkillAt(9), 30);
    EXPECT_EQ(FindComboArt(skills, tracker, 4, 4), 0);
}

TEST_F(ComboTrackerTest, TheLastItemUsedIsTheKey) {
    Use(kMoveKindCode, 29);
    Use(kMoveKindCode, 30);
    Use(kItemKindCode, 2);
    Use(kItemKindCode, 3);
    EXPECT_EQ(tracker.KeyItems(), (std::vector<int>{3}));
    // Item 3 replaced key 2, so art 79 no longer matches.
    EXPECT_EQ(FindComboArt(skills, tracker, 5, 5), 0);
    // A blank tracker (no key item at all) gets the item appended.
    GameEntity blank;
    RecordComboAction(blank, items[2], 4);
    EXPECT_EQ(blank.KeyItems(), (std::vector<int>{2}));
}

TEST_F(ComboTrackerTest, EquipmentLevelsGateTheArts) {
    // Art 87: 17 last, then 15, then 2; three components need level 5.
    Use(kMoveKindCode, 2);
    Use(kMoveKindCode, 15);
    Use(kMoveKindCode, 17);
    Use(kItemKindCode, 23);
    EXPECT_EQ(FindComboArt(skills, tracker, 4, 4), 0);
    EXPECT_EQ(FindComboArt(skills, tracker, 5, 4), 0);
    EXPECT_EQ(FindComboArt(skills, tracker, 4, 5), 0);
    EXPECT_EQ(Offer(5, 5), 87);
    EXPECT_EQ(menu[1].GetName(), "大奥义弒鬼神斩");
}

TEST_F(ComboTrackerTest, WhenTwoQualifyTheLowerIdIsOfferedAndTheOtherLost) {
    // Arts 82 (21, 17) and 88 (14, 16) share key item 20.
    Use(kMoveKindCode, 16);
    Use(kMoveKindCode, 14);
    Use(kMoveKindCode, 17);
    Use(kMoveKindCode, 21);
    Use(kItemKindCode, 20);
    EXPECT_EQ(Offer(4, 4), 82);
    // The first offer cleared the tracker, so art 88 is never offered.
    EXPECT_EQ(Offer(4, 4), 0);
}

TEST_F(ComboTrackerTest, EquipmentOutsideItsTableCountsAsLevelZero) {
    Use(kMoveKindCode, 29);
    Use(kMoveKindCode, 30);
    Use(kItemKindCode, 2);
    // An id past the table counts as level 0, so no art qualifies at any level set and the tracker
    // is kept.
    general.SetWeaponAt(999);
    EXPECT_EQ(WieldedWeaponLevel(general, weapons), 0);
    EXPECT_EQ(Offer(10, 10), 0);
    EXPECT_EQ(tracker.GetSkillCount(), 2);
}

TEST_F(ComboTrackerTest, FourMoveArtsCarryTheHighestGrade) {
    // Art 104: 30 last, then 29, 18 and 51 first.
    for (int move : {51, 18, 29, 30}) Use(kMoveKindCode, move);
    Use(kItemKindCode, 16);
    EXPECT_EQ(Offer(5, 5), 104);
    EXPECT_EQ(menu[1].GetName(), "烽烟奥义天地无用");
}

}  // namespace
}  // namespace lc
