/*
 * Builds the 28-record armour table from a constant row array, and works out how much armour takes
 * off a blow and whether a piece can be crafted. BuildArmourTable copies each row into the record
 * of the same id. ArmourDefenceAgainst picks the defence that matches the category of the
 * striker's action. DamageAfterArmour subtracts that defence and keeps at least 1. CanCraftArmour
 * compares the kind and level fields that the build step set.
 */
#include "data/armour_table.h"

#include <algorithm>

namespace lc {
namespace {

// One armour piece as written in the table. The members are positional, so their order must match
// the columns of every kArmourRows initializer.
struct ArmourRow {
    const char* name;
    int series, generalDefence, troopDefence, level, price;
    int heal, forceChange, strategyChange, morale, paralysis, stun, confusion;
    int recipeFirst, recipeSecond;  // skill ids of the two scroll fragments, 0 when none
    const char* description;
};

// name, kind (11 mail, 12 heavy plate, 13 soft), defence against generals and troops, level,
// price, heal, force / strategy / morale boost, immunity to paralysis / stun / confusion,
// recipe, description. Texts stand as the game has always shown them (24 writes 麻敝).
constexpr ArmourRow kArmourRows[kArmourCount] = {
    {"皮铠", 12, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 1
    {"绵袍", 13, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 2
    {"铁铠", 12, 0, 3, 1, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 3
    {"皂色战袍", 13, 3, 0, 1, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 4
    {"板甲", 11, 2, 2, 1, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 5
    {"黄铜铠", 12, 1, 5, 2, 180, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 6
    {"猩红战袍", 13, 5, 1, 2, 180, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 7
    {"藤甲", 11, 4, 4, 2, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 8
    {"青铜铠", 12, 2, 8, 3, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 9
    {"蝉丝战袍", 13, 8, 2, 3, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 10
    {"环甲", 11, 6, 6, 3, 800, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 11
    {"白银铠", 12, 4, 11, 4, 1200, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 12
    {"乌蝉丝袍", 13, 11, 4, 4, 1200, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 13
    {"筒袖甲", 11, 9, 9, 4, 2000, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 14
    {"黄金铠", 12, 6, 15, 5, 2800, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 15
    {"软猬甲", 13, 15, 6, 5, 2800, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 16
    {"金环锁子甲", 11, 12, 12, 5, 4500, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},  // 17
    {"龙鳞铠", 12, 10, 20, 6, 0, 5, 0, 0, 0, 0, 0, 0, 43, 47, "顶级重铠，每回合恢复5点体力。"},  // 18
    {"凤凰羽衣", 13, 20, 10, 6, 0, 5, 0, 0, 0, 0, 0, 0, 53, 47, "顶级软甲，每回合恢复5点体力。"},  // 19
    {"麒麟甲", 11, 16, 16, 6, 0, 5, 0, 0, 0, 0, 0, 0, 44, 11, "顶级甲胄，每回合恢复5点体力。"},  // 20
    {"飞虎铠", 12, 10, 20, 6, 0, 0, 5, 0, 0, 0, 0, 0, 49, 8, "特殊重铠，可以逐渐提高主将武力。"},  // 21
    {"大鹏褐氅", 13, 20, 10, 6, 0, 0, 0, 5, 0, 0, 0, 0, 18, 22, "特殊软甲，可以逐渐提高主将计策威力。"},  // 22
    {"灵龟甲", 11, 16, 16, 6, 0, 0, 0, 0, 5, 0, 0, 0, 34, 45, "特殊甲胄，可以逐渐提高兵卒士气。"},  // 23
    {"黑岩圣铠", 12, 10, 20, 6, 0, 0, 0, 0, 0, 1, 0, 0, 63, 67, "重铠神器，可以防止主将被麻敝。"},  // 24
    {"雪莲仙袍", 13, 20, 10, 6, 0, 0, 0, 0, 0, 0, 1, 0, 2, 16, "软甲神器，可以防止主将被眩晕。"},  // 25
    {"云萝神甲", 11, 16, 16, 6, 0, 0, 0, 0, 0, 0, 0, 1, 28, 46, "甲胄神器，可以防止兵卒混乱。"},  // 26
    {"仁王圣甲", 11, 20, 20, 6, 0, 3, 0, 0, 0, 0, 0, 0, 25, 29, "甲胄神器，防将和防兵效果俱加，且每回合能恢复3点体力。"},  // 27
    {"兽王神甲", 11, 24, 24, 10, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, "甲胄宝物，可以防止麻弊，眩晕和混乱。"},  // 28
};

}  // namespace

void BuildArmourTable(Array1<GameEntity>& armourTable) {
    for (int id = 1; id <= kArmourCount; ++id) {
        // Row id sits at index id - 1 of the zero-based row array, while the table is addressed by
        // id from 1 to kArmourCount.
        const ArmourRow& row = kArmourRows[id - 1];
        GameEntity& armour = armourTable[id];
        armour.SetName(row.name);
        armour.SetDescription(row.description);
        armour.SetSeries(row.series);
        armour.SetGeneralDefence(row.generalDefence);
        armour.SetTroopDefence(row.troopDefence);
        armour.SetPrice(row.price);
        armour.SetLevel(row.level);
        armour.SetHeal(row.heal);
        armour.SetForceChange(row.forceChange);
        armour.SetStrategyChange(row.strategyChange);
        armour.SetMorale(row.morale);
        armour.SetParalysis(row.paralysis);
        armour.SetStun(row.stun);
        armour.SetConfusion(row.confusion);
        // Rows 1-17 and 28 carry no recipe, so their records get no skills. A row with a first
        // fragment inserts both ids, first then second.
        if (row.recipeFirst > 0) {
            armour.InsertSkill(row.recipeFirst);
            armour.InsertSkill(row.recipeSecond);
        }
    }
}

int ArmourDefenceAgainst(const GameEntity& armour, int strikerCategory) {
    switch (strikerCategory) {
    case 1: return armour.GetGeneralDefence();
    case 3: return armour.GetTroopDefence();
    // The mean is an integer mean, rounded down: 铁铠 (id 3, general 0, troop 3) gives (0 + 3) / 2 =
    // 1 against a stratagem.
    default: return (armour.GetGeneralDefence() + armour.GetTroopDefence()) / 2;
    }
}

int DamageAfterArmour(int damage, const GameEntity& armour, int strikerCategory, bool piercing) {
    // Example: a troop attack of 10 on 黄金铠 (troop defence 15) gives max(1, 10 - 15) = 1. If the
    // blow is piercing, the damage stays 10.
    int reduction = piercing ? 0 : ArmourDefenceAgainst(armour, strikerCategory);
    return std::max(1, damage - reduction);
}

bool CanCraftArmour(const GameEntity& worn, const GameEntity& crafted) {
    // Only the worn piece's level is checked, not the crafted one's, and pieces 15-28 are the ones
    // at level 5 or more. The kind codes (11, 12 or 13) must be equal, so heavy plate crafts only
    // into heavy plate.
    return worn.GetSeries() == crafted.GetSeries() && worn.GetLevel() >= 5;
}

}  // namespace lc
