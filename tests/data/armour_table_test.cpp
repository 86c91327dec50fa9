/*
 * Checks the armour table from BuiltArmour and the rules that read it: sample rows field by field,
 * the level and price bands of shop armour, the recipes it shares with the weapon table, unique
 * GBK names, then DamageAfterArmour, CanCraftArmour and RunUpkeep. Every test builds its own
 * table, so a value changed in one test never reaches another. The upkeep tests start from a bare
 * fighter, call RunUpkeep once per turn and read the fighter's fields back after each call.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/armour_table.h"
#include "data/armour_upkeep.h"
#include "equipment_tables.h"

namespace lc {
namespace {

using test::BuiltArmour;

// Each row gives every field read below; pieces from 18 on have price 0 and carry one effect each,
// such as heal 5 on 18 or force 5 on 21, while 28 alone sets all three immunities.
TEST(ArmourTable, RowsReadAsTheTableGivesThem) {
    struct Row {
        int id;
        const char* name;
        int series, generalDefence, troopDefence, level, price, heal, force, strategy, morale;
        int paralysis, stun, confusion;
    } rows[] = {
        {1, "皮铠", 12, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, "绵袍", 13, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {5, "板甲", 11, 2, 2, 1, 80, 0, 0, 0, 0, 0, 0, 0},
        {17, "金环锁子甲", 11, 12, 12, 5, 4500, 0, 0, 0, 0, 0, 0, 0},
        {18, "龙鳞铠", 12, 10, 20, 6, 0, 5, 0, 0, 0, 0, 0, 0},
        {21, "飞虎铠", 12, 10, 20, 6, 0, 0, 5, 0, 0, 0, 0, 0},
        {22, "大鹏褐氅", 13, 20, 10, 6, 0, 0, 0, 5, 0, 0, 0, 0},
        {23, "灵龟甲", 11, 16, 16, 6, 0, 0, 0, 0, 5, 0, 0, 0},
        {24, "黑岩圣铠", 12, 10, 20, 6, 0, 0, 0, 0, 0, 1, 0, 0},
        {27, "仁王圣甲", 11, 20, 20, 6, 0, 3, 0, 0, 0, 0, 0, 0},
        {28, "兽王神甲", 11, 24, 24, 10, 0, 0, 0, 0, 0, 1, 1, 1},
    };
    Array1<GameEntity> table = BuiltArmour();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const GameEntity& a = table[row.id];
        EXPECT_EQ(a.GetName(), row.name);
        EXPECT_EQ(a.GetSeries(), row.series);
        EXPECT_EQ(a.GetGeneralDefence(), row.generalDefence);
        EXPECT_EQ(a.GetTroopDefence(), row.troopDefence);
        EXPECT_EQ(a.GetLevel(), row.level);
        EXPECT_EQ(a.GetPrice(), row.price);
        EXPECT_EQ(a.GetHeal(), row.heal);
        EXPECT_EQ(a.GetForceChange(), row.force);
        EXPECT_EQ(a.GetStrategyChange(), row.strategy);
        EXPECT_EQ(a.GetMorale(), row.morale);
        EXPECT_EQ(a.GetParalysis(), row.paralysis);
        EXPECT_EQ(a.GetStun(), row.stun);
        EXPECT_EQ(a.GetConfusion(), row.confusion);
        EXPECT_EQ(a.GetCategory(), 0);
    }
    EXPECT_EQ(table[24].GetDescription(), "重铠神器，可以防止主将被麻敝。");
    EXPECT_EQ(table[28].GetDescription(), "甲胄宝物，可以防止麻弊，眩晕和混乱。");
}

// Ids 3 to 17 are the shop pieces, each with a level from 1 to 5 and a price inside that level's
// band, e.g. level 5 between 2800 and 4500; ids 1 and 2 sit at level 0, 18 to 27 at level 6 and 28
// at level 10, all with price 0.
TEST(ArmourTable, BandsKeepTheirLevelsPricesAndKinds) {
    const std::map<int, std::pair<int, int>> priceByLevel = {
        {1, {50, 80}}, {2, {180, 300}}, {3, {500, 800}}, {4, {1200, 2000}}, {5, {2800, 4500}}};
    Array1<GameEntity> table = BuiltArmour();
    ASSERT_EQ(table.Count(), 28);
    std::set<std::pair<int, int>> kindLevels;
    for (int id = 1; id <= kArmourCount; ++id) {
        SCOPED_TRACE(id);
        const GameEntity& a = table[id];
        EXPECT_GE(a.GetSeries(), 11);
        EXPECT_LE(a.GetSeries(), 13);
        if (id >= 3 && id <= 17) {
            ASSERT_TRUE(priceByLevel.count(a.GetLevel()));
            auto [low, high] = priceByLevel.at(a.GetLevel());
            EXPECT_GE(a.GetPrice(), low);
            EXPECT_LE(a.GetPrice(), high);
            // insert fails on a repeated (series, level) pair; series 11 to 13 times levels 1 to 5
            // makes 15 pairs for the 15 shop ids, so each pair appears exactly once.
            EXPECT_TRUE(kindLevels.insert({a.GetSeries(), a.GetLevel()}).second);
        } else {
            EXPECT_EQ(a.GetPrice(), 0);
            EXPECT_EQ(a.GetLevel(), id <= 2 ? 0 : id <= 27 ? 6 : 10);
        }
        EXPECT_EQ(a.GetDescription().empty(), id <= 17);
        EXPECT_EQ(a.Skills().size(), (id >= 18 && id <= 27) ? 2u : 0u);
    }
    EXPECT_EQ(kindLevels.size(), 15u) << "one shop armour of each kind at each level";
}

// Every piece with a recipe holds exactly two fragment ids, and no unordered pair repeats across
// weapons and armour: minmax turns {47, 43} and {43, 47} into one key. The ten armour recipes and
// the weapon recipes come to 45 pairs together.
TEST(ArmourTable, NoRecipeIsSharedWithArmourOrWeapons) {
    Array1<GameEntity> armour = BuiltArmour();
    Array1<GameEntity> weapons = test::BuiltWeapons();
    std::set<std::pair<int, int>> recipes;
    for (const auto* table : {&weapons, &armour})
        for (const GameEntity& piece : *table) {
            if (piece.Skills().empty()) continue;
            ASSERT_EQ(piece.Skills().size(), 2u);
            EXPECT_TRUE(recipes.insert(std::minmax(piece.GetSkillAt(1), piece.GetSkillAt(2))).second)
                << GbkToUtf8(piece.GetName());
            EXPECT_LE(std::max(piece.GetSkillAt(1), piece.GetSkillAt(2)), 67);
        }
    EXPECT_EQ(recipes.size(), 45u);
    EXPECT_EQ(armour[18].Skills(), (std::vector<int>{43, 47}));
}

TEST(ArmourTable, NamesAreUniqueAndEveryTextIsGbk) {
    std::set<std::string> names;
    for (const GameEntity& a : BuiltArmour()) {
        EXPECT_TRUE(names.insert(a.GetName()).second);
        EXPECT_TRUE(test::IsGbk(a.GetName()));
        EXPECT_TRUE(test::IsGbk(a.GetDescription()));
    }
}

// General defence comes off a category 1 blow, troop defence off category 3, and the truncated
// mean of the two off any other category, leaving at least 1. For piece 18 (10 / 20) at 30 that
// gives 20, 10 and 15; a piercing blow skips the armour, and piece 28's 24 takes 100 down to 76.
TEST(ArmourRules, DefenceTakesOffTheBlowAndLeavesAtLeastOne) {
    Array1<GameEntity> table = BuiltArmour();
    struct Case {
        int armour, damage, category;
        bool piercing;
        int taken;
    } cases[] = {
        {18, 30, 1, false, 20},  // 龙鳞铠 10 / 20 against an attack
        {18, 30, 3, false, 10},  // against a troop attack
        {18, 30, 2, false, 15},  // against a stratagem: the mean
        {18, 30, 1, true, 30},   // 丈八蛇矛 pierces
        {18, 5, 3, false, 1},    // never below 1
        {18, 0, 1, true, 1},
        {7, 20, 2, false, 17},   // 猩红战袍 5 / 1: the mean 3 is truncated
        {28, 100, 3, false, 76},
        {1, 10, 1, false, 10},   // 皮铠 has no defence against generals
        {18, 30, 0, false, 15},  // any other category meets the mean, as a stratagem does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armour * 100 + c.damage);
        EXPECT_EQ(DamageAfterArmour(c.damage, table[c.armour], c.category, c.piercing), c.taken);
    }
}

// A target is crafted only from a piece of its own series at level 5: piece 13 has the right
// series but level 4, and 15 suits 18 but not 20.
TEST(ArmourRules, CraftingKeepsToTheKindAndNeedsLevelFive) {
    Array1<GameEntity> table = BuiltArmour();
    EXPECT_FALSE(CanCraftArmour(table[1], table[19]));   // 皮铠 (heavy) for 凤凰羽衣 (soft)
    EXPECT_FALSE(CanCraftArmour(table[13], table[19]));  // soft, but level 4
    EXPECT_TRUE(CanCraftArmour(table[16], table[19]));   // 软猬甲: soft, level 5
    EXPECT_TRUE(CanCraftArmour(table[15], table[18]));
    EXPECT_FALSE(CanCraftArmour(table[15], table[20]));
}

// A bare entity with only hit points set; every other status the upkeep reads starts at the
// entity's defaults.
GameEntity Fighter(int hp, int maxHp) {
    GameEntity fighter;
    fighter.SetHp(hp);
    fighter.SetMaxHp(maxHp);
    return fighter;
}

// From a force change of 0, piece 21 raises it to 2 on the first turn and then by one a turn up to
// 6, after which it swings between 5 and 6.
TEST(ArmourUpkeep, FlyingTigerRaisesForceInItsSequence) {
    Array1<GameEntity> table = BuiltArmour();
    GameEntity fighter = Fighter(80, 80);
    std::vector<int> force;
    for (int turn = 0; turn < 8; ++turn) {
        RunUpkeep(fighter, &table[21]);
        force.push_back(fighter.GetForceChange());
    }
    EXPECT_EQ(force, (std::vector<int>{2, 3, 4, 5, 6, 5, 6, 5}));
    EXPECT_EQ(fighter.GetStrategyChange(), 0);
    EXPECT_EQ(fighter.GetMorale(), 0);
}

// A false armourActs passes nullptr, as for armour worn by the opponent. Poison comes off first
// and stops at 1 hp, then healing stops at max hp: hp 3 with poison 4 drops to 1 and piece 18
// heals it to 6, while 78 of 80 with piece 27 ends at 80. Without acting armour a status only
// counts down by one.
TEST(ArmourUpkeep, ArmourEffectsInOrder) {
    Array1<GameEntity> table = BuiltArmour();
    struct Case {
        const char* what;
        int armour;
        bool armourActs;
        int hp, maxHp, poison, paralysis, stun, confusion, forceChange;
        int hpAfter, paralysisAfter, stunAfter, confusionAfter, forceAfter;
    } cases[] = {
        {"黑岩圣铠 clears paralysis", 24, true, 50, 80, 0, 2, 0, 0, 0, 50, 0, 0, 0, 0},
        {"without its effects paralysis only counts down", 24, false, 50, 80, 0, 2, 0, 0, 0, 50, 1, 0, 0, 0},
        {"兽王神甲 worn by the opponent gives no immunity", 28, false, 50, 80, 0, 3, 3, 3, 0, 50, 2, 2, 2, 0},
        {"兽王神甲 on the own general clears all three", 28, true, 50, 80, 0, 3, 3, 3, 0, 50, 0, 0, 0, 0},
        {"仁王圣甲 heals only what is lacking", 27, true, 78, 80, 0, 0, 0, 0, 0, 80, 0, 0, 0, 0},
        {"龙鳞铠 heals 5", 18, true, 60, 80, 0, 0, 0, 0, 0, 65, 0, 0, 0, 0},
        {"poison first, never below 1, then healing", 18, true, 3, 80, 4, 0, 0, 0, 0, 6, 0, 0, 0, 0},
        {"poison without armour", 18, false, 3, 80, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {"modifiers step toward zero", 1, true, 50, 80, 0, 0, 0, 0, -3, 50, 0, 0, 0, -2},
        {"飞虎铠 boosts a negative modifier", 21, true, 50, 80, 0, 0, 0, 0, -3, 50, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameEntity fighter = Fighter(c.hp, c.maxHp);
        fighter.SetPoison(c.poison);
        fighter.SetParalysis(c.paralysis);
        fighter.SetStun(c.stun);
        fighter.SetConfusion(c.confusion);
        fighter.SetForceChange(c.forceChange);
        RunUpkeep(fighter, c.armourActs ? &table[c.armour] : nullptr);
        EXPECT_EQ(fighter.GetHp(), c.hpAfter);
        EXPECT_EQ(fighter.GetParalysis(), c.paralysisAfter);
        EXPECT_EQ(fighter.GetStun(), c.stunAfter);
        EXPECT_EQ(fighter.GetConfusion(), c.confusionAfter);
        EXPECT_EQ(fighter.GetForceChange(), c.forceAfter);
        EXPECT_EQ(fighter.GetPoison(), c.poison) << "poison lasts the battle";
    }
}

}  // namespace
}  // namespace lc
