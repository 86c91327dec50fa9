// Crafting a special piece: class, kind and level of what the general holds now.
#include <cstdio>

#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

// Picks the first weapon and the first armour with two skills as the special pieces. Adds generals
// 100 and 101 at positions p and q, and records one found scrap of kind code 3, named by the
// special weapon's first skill.
class Crafting : public WorldActions {
protected:
    void SetUp() override {
        WorldActions::SetUp();
        for (const GameEntity& w : W().weaponTable)
            if (special == 0 && w.GetSkillCount() == 2) special = w.GetId();
        for (const GameEntity& a : W().armourTable)
            if (specialArmour == 0 && a.GetSkillCount() == 2) specialArmour = a.GetId();
        p = AddGeneral(100);
        q = AddGeneral(101);
        GameEntity scrap;
        scrap.SetKindCode(3);
        scrap.SetId(W().weaponTable[special].GetSkillAt(1));
        W().foundScraps.Append(scrap);
    }
    // Returns the first armour of the series whose level lies in [minLevel, maxLevel], or 0 when
    // there is none.
    int ArmourOf(int kind, int minLevel, int maxLevel) {
        for (const GameEntity& a : W().armourTable)
            if (a.GetSeries() == kind && a.GetLevel() >= minLevel && a.GetLevel() <= maxLevel) return a.GetId();
        return 0;
    }
    int special = 0, specialArmour = 0, p = 0, q = 0;
};

TEST_F(Crafting, ListsEveryGeneralWithWhatHeHolds) {
    // A third argument of 1 lists for a weapon; the armour test below passes 0.
    ShowCraftingList(*game, special, 1);
    const Texts lines = Lines();
    // One header row plus one row per general.
    ASSERT_EQ(lines.size(), 3u);
    for (int row = 1; row <= 2; ++row) {
        const GameEntity& g = General(row);
        EXPECT_EQ(lines[row], std::to_string(row) + ". " + g.GetName() + "，手持" + W().weaponTable[g.GetWeaponAt(1)].GetName() +
                                  "，身披" + W().armourTable[g.GetArmourAt(1)].GetName());
        EXPECT_EQ(Window().ItemData(Control::SelectionList, row), g.GetId());
    }
    // Row 0 carries 1000 plus the id of the weapon being crafted.
    EXPECT_EQ(Window().ItemData(Control::SelectionList, 0), 1000 + special);
    EXPECT_EQ(W().listMode, ListMode::Crafting);
}

TEST_F(Crafting, WeaponNeedsItsClassAndLevelFive) {
    const GameEntity& piece = W().weaponTable[special];
    const int cls = piece.GetCategory();
    // 2 when the class is 1, else 1, so it always differs from the piece's class.
    const int otherClass = cls == 1 ? 2 : 1;
    struct Case {
        const char* name;
        int held;
        std::string text;
    };
    const int levelFour = WeaponOf(cls, 4);
    const int otherHigh = WeaponOf(otherClass, 5);
    // A zero product means one of the two weapons was not found.
    ASSERT_NE(levelFour * otherHigh, 0);
    const std::string gName = General(p).GetName();
    const Case cases[] = {
        {"LevelFour", levelFour, gName + "的" + W().weaponTable[levelFour].GetName() + "不足5级，无法打造出更好的武器！"},
        {"OtherClass", otherHigh,
         gName + "使用的是" + W().weaponClassNames[otherClass] + "，不能给他打造" + piece.GetName() + "！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        General(p).SetWeaponAt(c.held, 1);
        ShowCraftingList(*game, special, 1);
        TakeSounds();
        // Rows follow general positions, so row p is general p.
        Choose(p);
        EXPECT_EQ(TakeSounds(), Texts{"ban"});
        EXPECT_EQ(Display(), c.text);
        EXPECT_EQ(General(p).GetWeaponAt(1), c.held);
        EXPECT_EQ(Lines().size(), 3u);  // the rows stay for another choice
    }

    // Level 5 of the piece's own class passes both checks.
    const int levelFive = WeaponOf(cls, 5);
    ASSERT_NE(levelFive, 0);
    General(q).SetWeaponAt(levelFive, 1);
    const int weapons = General(q).GetWeaponCount();
    // No new listing is needed, because the refusals left the rows in place.
    Choose(q);
    EXPECT_EQ(TakeSounds(), Texts{"specialweapon"});
    EXPECT_EQ(General(q).GetWeaponAt(1), special);
    // The piece takes slot 1 in place of the held weapon, so the count does not grow.
    EXPECT_EQ(General(q).GetWeaponCount(), weapons);
    const std::string qName = General(q).GetName();
    EXPECT_EQ(Display(), "圣手神匠接过" + qName + "手中的" + W().weaponTable[levelFive].GetName() + "，又参照着" +
                             W().skillTable[piece.GetSkillAt(1)].GetName() + "和" +
                             W().skillTable[piece.GetSkillAt(2)].GetName() + "的残卷，花了很久时间，终于打出了一件" +
                             piece.GetName() + "！\r\n" + qName + "装备上了" + piece.GetName() + "！");
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 0);
    EXPECT_EQ(W().foundScraps.Count(), 1);  // the fragments stay
    // Crafting takes no gold.
    EXPECT_EQ(Gold(), 500);
    char report[64];
    // Kind 1 marks a weapon, followed by general id 101, the piece id and the gold left, 500.
    std::snprintf(report, sizeof report, "mm%6dll%1d%3d%3d%8d", kPlayer, 1, 101, special, 500);
    EXPECT_EQ(Sent(), Texts{report});
}

TEST_F(Crafting, ArmourNeedsItsKindAndLevelFive) {
    const GameEntity& piece = W().armourTable[specialArmour];
    const int kind = piece.GetSeries();
    // Kinds 11 and 12 swap, so the other kind always differs.
    const int otherKind = kind == 11 ? 12 : 11;
    const int otherHigh = ArmourOf(otherKind, 5, 10);
    const int low = ArmourOf(kind, 1, 4);
    const int high = ArmourOf(kind, 5, 10);
    ASSERT_NE(otherHigh * low * high, 0);
    const std::string gName = General(p).GetName();

    // The kind is checked first, then the level of 5.
    General(p).SetArmourAt(otherHigh, 1);
    ShowCraftingList(*game, specialArmour, 0);
    Choose(p);
    EXPECT_EQ(Display(), gName + "穿着的防具与与" + piece.GetName() + "不是同类防具！");

    General(p).SetArmourAt(low, 1);
    Choose(p);
    EXPECT_EQ(Display(), gName + "的" + W().armourTable[low].GetName() + "不足5级，无法打造出更好的防具！");

    General(p).SetArmourAt(high, 1);
    Choose(p);
    EXPECT_EQ(General(p).GetArmourAt(1), specialArmour);
    // rfind at position 0 tests that the text starts with this prefix.
    EXPECT_EQ(Display().rfind("圣手神匠接过" + gName + "脱下的" + W().armourTable[high].GetName(), 0), 0u);
    char report[64];
    // Kind 2 marks armour; general 100 is p.
    std::snprintf(report, sizeof report, "mm%6dll%1d%3d%3d%8d", kPlayer, 2, 100, specialArmour, 500);
    EXPECT_EQ(Sent(), Texts{report});
}

}  // namespace
}  // namespace lc::testing
