/*
 * Builds the 25 bandit and beast kind records from two constant arrays, one of stats and one of
 * descriptions, both indexed by kind id minus one. BuildBanditKindTable copies every stat column
 * onto the record of the same id and gives every kind the same wilderness series. It always
 * inserts the weapon, and inserts the armour and the special skill only when their column is
 * nonzero.
 */
#include "data/bandit_kind_table.h"

namespace lc {
namespace {

// One kind as written in kKindRows. The members are positional and follow the column order named
// above the rows; the voice column lands in kindCode.
struct KindRow {
    const char* name;
    int kindCode, faction, level, maxHp, learning, force, strategy, loyalty, prestige;
    int command, speed, moveCount, weapon, armour, skill, moveSoundType;
};

// Every kind lives in the wilderness.
constexpr int kWildernessProvince = 13;

// name, voice, faction, level, max HP, learning, force, strategy, loyalty, prestige, command,
// speed, moves per menu, weapon, armour (0: the default), special skill (0: none),
// movement sound.
constexpr KindRow kKindRows[kBanditKindCount] = {
    {"暴徒", 19, 7, 0, 60, 28, 75, 42, 40, 20, 35, 75, 6, 2, 0, 0, 0},  // 1 "柴刀"
    {"山贼", 20, 7, 0, 50, 55, 65, 70, 35, 24, 40, 78, 6, 1, 0, 0, 0},  // 2 "木剑"
    {"强盗", 21, 7, 0, 62, 42, 70, 46, 40, 32, 40, 80, 7, 3, 0, 0, 0},  // 3 "竹矛"
    {"土匪", 19, 7, 0, 65, 32, 72, 35, 36, 35, 45, 82, 6, 5, 0, 0, 0},  // 4 "#短斧"
    {"流寇", 21, 7, 0, 56, 60, 77, 66, 30, 40, 45, 85, 7, 2, 0, 0, 0},  // 5 "柴刀"
    {"水贼", 20, 7, 0, 53, 58, 67, 62, 37, 29, 35, 78, 6, 2, 0, 1, 0},  // 6 "柴刀"
    {"海盗", 21, 7, 0, 62, 48, 74, 65, 40, 42, 40, 85, 7, 3, 0, 1, 0},  // 7 "竹矛"
    {"游牧胡人", 21, 5, 0, 61, 30, 71, 35, 52, 27, 40, 84, 7, 4, 0, 68, 0},  // 8 "轻戟"
    {"蛮荒土人", 19, 5, 0, 68, 22, 70, 30, 48, 25, 45, 75, 6, 6, 0, 45, 0},  // 9 "木锤"
    {"食人族人", 19, 5, 0, 66, 20, 80, 25, 30, 15, 40, 81, 6, 5, 0, 0, 0},  // 10 "#短斧"
    {"飞贼", 20, 7, 0, 44, 78, 82, 75, 45, 42, 45, 98, 7, 2, 0, 61, 0},  // 11 "柴刀"
    {"采花贼", 22, 7, 0, 40, 85, 75, 78, 36, 18, 45, 92, 7, 2, 0, 7, 0},  // 12 "柴刀"
    {"江洋大盗", 23, 7, 0, 50, 72, 85, 68, 40, 52, 50, 90, 8, 3, 0, 12, 0},  // 13 "竹矛"
    {"刺客", 22, 7, 0, 42, 70, 88, 70, 35, 42, 45, 94, 7, 1, 0, 10, 0},  // 14 "木剑"
    {"游侠", 23, 7, 0, 45, 76, 90, 78, 50, 55, 45, 96, 8, 1, 0, 4, 0},  // 15 "木剑"
    {"巨猿", 37, 11, 9, 120, 90, 90, 80, 40, 20, 150, 100, 8, 96, 19, 41, 3},  // 16 "兽爪剑"
    {"蛮牛", 38, 11, 9, 140, 60, 92, 68, 45, 20, 150, 80, 8, 97, 18, 34, 6},  // 17 "兽角叉"
    {"狂狼", 39, 11, 9, 130, 70, 94, 76, 30, 20, 150, 95, 8, 98, 21, 45, 5},  // 18 "兽齿刃"
    {"疯獒", 40, 11, 9, 135, 85, 96, 72, 80, 20, 150, 95, 9, 98, 20, 36, 5},  // 19 "兽齿刃"
    {"巨熊", 41, 11, 9, 145, 65, 97, 70, 35, 20, 150, 88, 9, 99, 24, 42, 3},  // 20 "兽冲锤"
    {"恶虎", 42, 11, 9, 140, 78, 100, 75, 40, 20, 150, 97, 9, 98, 21, 49, 7},  // 21 "兽齿刃"
    {"野象", 43, 11, 9, 150, 71, 99, 70, 45, 20, 150, 90, 10, 100, 23, 0, 3},  // 22 "兽牙斧"
    {"三头毒蟒", 44, 11, 10, 340, 98, 102, 95, 40, 40, 160, 105, 10, 98, 28, 0, 8},  // 23 "兽齿刃"
    {"六头狮怪", 45, 11, 10, 630, 95, 106, 97, 40, 40, 180, 108, 10, 99, 28, 0, 7},  // 24 "兽冲锤"
    {"九头蛟龙", 46, 11, 10, 920, 100, 110, 100, 40, 40, 200, 110, 10, 100, 28, 0, 9},  // 25 "兽牙斧"
};

// The descriptions sit apart from kKindRows but share its order, so entry id - 1 describes kind
// id.
constexpr const char* kKindDescriptions[kBanditKindCount] = {
    "头脑简单的匪徒。",  // 1
    "机警灵活的匪徒。",  // 2
    "凶悍霸道的匪徒。",  // 3
    "强壮野蛮的匪徒。",  // 4
    "智勇双全的匪徒。",  // 5
    "水上的贼寇。",  // 6
    "有勇有谋的水上强盗。",  // 7
    "善于箭术的游牧民。",  // 8
    "强壮无比的野蛮人。",  // 9
    "以人肉为食的原始人。",  // 10
    "飞檐走壁的逃犯，会使用飞刀。",  // 11
    "色胆包天的逃犯。",  // 12
    "到处做案的惯犯。",  // 13
    "以杀人为职业的惯犯。",  // 14
    "智勇双全的侠客。",  // 15
    "灵巧多智的兽类敌人。",  // 16
    "皮糙肉厚的兽类敌人。",  // 17
    "狂性十足的兽类敌人。",  // 18
    "凶猛勇敢的兽类敌人。",  // 19
    "庞大雄壮的兽类敌人。",  // 20
    "猛恶无比的兽类敌人。",  // 21
    "体型巨大的兽类敌人。",  // 22
    "有三个头的神兽，如同时攻击其各个头，可以大大挫其锐气。",  // 23
    "有六个头的神兽，如同时攻击其各个头，可以大大挫其锐气。",  // 24
    "有九个头的神兽，如同时攻击其各个头，可以大大挫其锐气。",  // 25
};

}  // namespace

void BuildBanditKindTable(Array1<GameEntity>& banditKindTable) {
    for (int id = 1; id <= kBanditKindCount; ++id) {
        const KindRow& row = kKindRows[id - 1];
        GameEntity& kind = banditKindTable[id];
        kind.SetName(row.name);
        kind.SetDescription(kKindDescriptions[id - 1]);
        // The kind code takes the row's voice column: 19 to 23 for bandits, and 37 to 46 for
        // beasts, one code per beast kind.
        kind.SetKindCode(row.kindCode);
        // Series holds the province, which is the same wilderness code for every kind.
        kind.SetSeries(kWildernessProvince);
        kind.SetFaction(row.faction);
        // Bandit kinds 1-15 stand at level 0, beasts 16-22 at 9, and the many-headed 23-25 at 10.
        kind.SetLevel(row.level);
        kind.SetMaxHp(row.maxHp);
        kind.SetLearning(row.learning);
        kind.SetForce(row.force);
        kind.SetStrategy(row.strategy);
        kind.SetLoyalty(row.loyalty);
        kind.SetPrestige(row.prestige);
        kind.SetCommand(row.command);
        kind.SetSpeed(row.speed);
        kind.SetMoveCount(row.moveCount);
        kind.SetMoveSoundType(row.moveSoundType);
        // The weapon is inserted without a check; every row names a weapon id of 1 or more.
        kind.InsertWeapon(row.weapon);
        // Kinds 1-15 have armour 0 and get no armour entry here, while kinds 16-25 get armour 18
        // to 28. A special skill of 0, as for kinds 1-5, 10 and 22-25, likewise adds nothing.
        if (row.armour > 0) kind.InsertArmour(row.armour);
        if (row.skill > 0) kind.InsertSkill(row.skill);
    }
}

}  // namespace lc
