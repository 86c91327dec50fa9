/*
 * Checks FindCraftablePiece, which returns table code 1000 with a weapon id or 2000 with an armour
 * id for the first piece whose two recipe fragments are both among those found, and
 * FoundFragmentSkills, which keeps only scroll fragments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/crafting_recipe.h"
#include "data/item_code.h"
#include "equipment_tables.h"

namespace lc {
namespace {

// Weapons are searched before armour, each table in id order, so {53, 47, 62} yields weapon 65
// though armour 19 matches too; no match gives an empty piece.
TEST(CraftingRecipe, FirstWeaponThenFirstArmourWhoseFragmentsAreAllFound) {
    Array1<GameEntity> weapons = test::BuiltWeapons();
    Array1<GameEntity> armour = test::BuiltArmour();
    struct Case {
        std::vector<int> fragments;
        CraftablePiece piece;
    } cases[] = {
        {{62, 65, 53}, {1000, 65}},   // 芭蕉宝扇 comes before 孔明之扇
        {{62, 65}, {1000, 66}},
        {{53, 62}, {1000, 65}},       // the order of the fragments does not matter
        {{13, 59, 1}, {1000, 62}},    // 青龙宝扇 (1, 59) before 青龙偃月刀 and 海贼刀
        {{43, 47}, {2000, 18}},
        {{53, 47}, {2000, 19}},
        {{53, 47, 62}, {1000, 65}},   // a weapon before any armour
        {{43}, {}},
        {{}, {}},
        {{0, -1, 999}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.fragments));
        EXPECT_EQ(FindCraftablePiece(c.fragments, weapons, armour), c.piece);
    }
}

TEST(CraftingRecipe, EveryRecipeCraftsItsOwnPieceOrAnEarlierOne) {
    Array1<GameEntity> weapons = test::BuiltWeapons();
    Array1<GameEntity> armour = test::BuiltArmour();
    for (int id = 61; id <= 95; ++id)
        EXPECT_EQ(FindCraftablePiece(weapons[id].Skills(), weapons, armour), (CraftablePiece{1000, id}));
    for (int id = 18; id <= 27; ++id)
        EXPECT_EQ(FindCraftablePiece(armour[id].Skills(), weapons, armour), (CraftablePiece{2000, id}));
}

// The weapon and armour parts are skipped; the scroll ids come back in their order, 43 then 47.
TEST(CraftingRecipe, OnlyScrollFragmentsCount) {
    Array1<GameEntity> scraps;
    auto scrap = [&](int kind, int id) {
        GameEntity s;
        s.SetKindCode(kind);
        s.SetId(id);
        scraps.Append(s);
    };
    scrap(kWeaponPart, 62);
    scrap(kScrollFragment, 43);
    scrap(kArmourPart, 47);
    scrap(kScrollFragment, 47);
    EXPECT_EQ(FoundFragmentSkills(scraps), (std::vector<int>{43, 47}));
}

}  // namespace
}  // namespace lc
