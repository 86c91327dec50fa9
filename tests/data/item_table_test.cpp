/*
 * Checks the built item table of 53 entries: which ids fall in which category and series, selected
 * rows field by field, and properties every row must keep. It then tests the item rules that read
 * the table. These are the healing amount, the per-battle uses set by RestoreItemUses and spent by
 * SpendItemUse, and the book given for arena wins.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/item_table.h"
#include "equipment_tables.h"

namespace lc {
namespace {

using test::BuiltItems;

// Ids run in contiguous blocks; a block keeps one category but may mix several series, so a series
// is only checked to belong to its block's set.
TEST(ItemTable, GroupsKeepTheirCategoriesAndSeries) {
    struct Group {
        int first, last, category;
        std::set<int> series;
    } groups[] = {
        {1, 4, 2, {14}},       {5, 17, 2, {15}},         {18, 26, 1, {6, 7, 8, 9}},
        {27, 36, 3, {6, 7, 8}}, {37, 43, 2, {1, 2, 3, 4, 5, 12}}, {44, 50, 3, {16}},
        {51, 53, 2, {12}},
    };
    Array1<GameEntity> table = BuiltItems();
    // Stopping here keeps the loops below from reading ids the table may not hold.
    ASSERT_EQ(table.Count(), 53);
    for (const Group& g : groups)
        for (int id = g.first; id <= g.last; ++id) {
            SCOPED_TRACE(id);
            EXPECT_EQ(table[id].GetCategory(), g.category);
            EXPECT_TRUE(g.series.count(table[id].GetSeries()));
        }
}

// Fourteen rows spread over every group compare all effect columns; ids 18, 19 and 26 have an
// empty move sound, which WholeTableInvariants allows only for its listed ids.
TEST(ItemTable, RowsReadAsTheTableGivesThem) {
    struct Row {
        int id;
        const char* name;
        int nemesis, companion, hitValue, force, strategy, heal, forceChange, strategyChange, morale;
        int poison, piercing, paralysis, stun, confusion, skillRange;
        const char* sound;
        const char* moveSound;
    } rows[] = {
        {1, "金创药", 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, "heal01", "eat1"},
        {17, "人参果", 0, 0, 0, 0, 0, 999, 13, 13, 0, 0, 0, 0, 0, 0, 0, "heal09", "eat2"},
        {18, "毒镖", 0, 0, 15, 25, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, "swing21", ""},
        {19, "透骨钉", 0, 0, 15, 30, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, "swing15", ""},
        {21, "赤兔马", 0, 0, 24, 40, 0, 0, -6, 0, 0, 0, 0, 0, 0, 0, 0, "swing25", "move2"},
        {26, "乾坤挪移", 0, 11, 23, 15, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, "swing38", ""},
        {27, "火弩", 6, 5, 15, 35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "arrow3", "crowd7"},
        {31, "狮虎队", 7, 0, 24, 44, 0, 0, 0, 0, -9, 0, 0, 0, 0, 0, 0, "beast", "crowd6"},
        {39, "毒雾符", 3, 0, 25, 0, 18, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, "fog1", "charm"},
        {41, "苍灵电符", 0, 1, 24, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "lightning3", "charm"},
        {47, "罗汉阵法", 0, 0, 25, 50, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, "attack1", "array"},
        {48, "九宫八卦阵法", 0, 1, 25, 46, 0, 0, -6, -6, 0, 0, 0, 0, 0, 0, 0, "attack2", "array"},
        {49, "天罡北斗阵法", 0, 4, 25, 52, 0, 0, 6, 0, 6, 0, 0, 0, 0, 0, 0, "attack2", "array"},
        {52, "孙子兵法", 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, "impact16", "read"},
    };
    Array1<GameEntity> table = BuiltItems();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const GameEntity& item = table[r.id];
        EXPECT_EQ(item.GetName(), r.name);
        EXPECT_EQ(item.GetNemesis(), r.nemesis);
        EXPECT_EQ(item.GetCompanion(), r.companion);
        EXPECT_EQ(item.GetHitValue(), r.hitValue);
        EXPECT_EQ(item.GetForce(), r.force);
        EXPECT_EQ(item.GetStrategy(), r.strategy);
        EXPECT_EQ(item.GetHeal(), r.heal);
        EXPECT_EQ(item.GetForceChange(), r.forceChange);
        EXPECT_EQ(item.GetStrategyChange(), r.strategyChange);
        EXPECT_EQ(item.GetMorale(), r.morale);
        EXPECT_EQ(item.GetPoison(), r.poison);
        EXPECT_EQ(item.GetArmourPiercing(), r.piercing);
        EXPECT_EQ(item.GetParalysis(), r.paralysis);
        EXPECT_EQ(item.GetStun(), r.stun);
        EXPECT_EQ(item.GetConfusion(), r.confusion);
        EXPECT_EQ(item.GetSkillRange(), r.skillRange);
        EXPECT_EQ(item.GetSoundName(), r.sound);
        EXPECT_EQ(item.GetMoveSoundName(), r.moveSound);
    }
}

TEST(ItemTable, WholeTableInvariants) {
    // Emptiness of the move sound is compared with membership both ways: these ids must have none
    // and every other id must have one.
    const std::set<int> noTravellingSound = {18, 19, 20, 23, 24, 25, 26};
    const std::set<int> hitValues = {0, 15, 21, 22, 23, 24, 25};
    Array1<GameEntity> table = BuiltItems();
    std::set<std::string> names;
    for (int id = 1; id <= kItemCount; ++id) {
        SCOPED_TRACE(id);
        const GameEntity& item = table[id];
        // insert returns false on a repeat, so this fails at the second item with a name already
        // seen.
        EXPECT_TRUE(names.insert(item.GetName()).second);
        EXPECT_FALSE(item.GetDescription().empty());
        EXPECT_TRUE(test::IsGbk(item.GetName()));
        EXPECT_TRUE(test::IsGbk(item.GetDescription()));
        EXPECT_FALSE(item.GetSoundName().empty());
        EXPECT_EQ(item.GetMoveSoundName().empty(), noTravellingSound.count(id) == 1);
        EXPECT_TRUE(hitValues.count(item.GetHitValue()));
        // Price and uses come from the community site, never from the table.
        EXPECT_EQ(item.GetPrice(), 0);
        // Level also arrives as 0; uses per battle are set afterwards with SetLevel, as in
        // UsesAreRestoredAtEveryBattleStart.
        EXPECT_EQ(item.GetLevel(), 0);
        // An item asks nothing of its user.
        EXPECT_EQ(item.GetMaxHp() + item.GetLearning() + item.GetCommand() + item.GetSpeed() +
                      item.GetPrestige() + item.GetFaction() + item.GetSuccessRate(),
                  0);
        // Attacks and troop actions strike with Force, charms and books with Strategy.
        bool strikes = item.GetCategory() != 2 || item.GetSeries() < 14;
        // Category 2 with series 14 or more is excluded. Id 52, category 2 series 12, passes with
        // Strategy 10, and id 27, category 3, passes with Force 35.
        if (strikes) { EXPECT_GT(item.GetCategory() == 2 ? item.GetStrategy() : item.GetForce(), 0); }
    }
    EXPECT_EQ(table[46].GetDescription(),
              "全称‘天昏地暗七杀大阵’，其特点是诡异、恐怖。能使敌军陷入3回合混乱。");
}

// Every row fits (heal + modifier) × strategy / 100, truncated, raised to 0 if negative and capped
// at maxHp − hp: 30 × 50 / 100 = 15 under 30 lacking; 40 × 33 / 100 = 13.2 gives 13; (30 − 40) ×
// 50 / 100 = −5 gives 0; 999 × 20 / 100 = 199 is cut to the 119 lacking.
TEST(ItemRules, HealingGrowsWithStrategyAndFillsOnlyWhatIsLacking) {
    struct Case {
        const char* what;
        int heal, modifier, strategy, hp, maxHp, restored;
    } cases[] = {
        {"item 1 at strategy 50, 30 short", 30, 0, 50, 70, 100, 15},
        {"move 28 at strategy 100", 30, 0, 100, 50, 100, 30},
        {"at full HP nothing", 30, 0, 100, 100, 100, 0},
        {"the modifier adds to the factor", 30, 5, 100, 10, 100, 35},
        {"item 4 limited to what is lacking", 200, 0, 100, 60, 100, 40},
        {"item 17 heals fully", 999, 0, 20, 1, 120, 119},
        {"truncated toward zero", 40, 0, 33, 0, 100, 13},
        {"a large negative modifier heals nothing", 30, -40, 50, 0, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HealAmount(c.heal, c.modifier, c.strategy, c.hp, c.maxHp), c.restored) << c.what;
}

// ownItems is 1-based like the table. A level above 0 resets the uses to that level at each
// restore, while level 0 leaves the current count alone, so item 51 first stays at 0, later keeps
// 2 and then 1.
TEST(ItemRules, UsesAreRestoredAtEveryBattleStart) {
    Array1<GameEntity> table = BuiltItems();
    Array1<GameEntity> ownItems;
    ownItems.Append(table[3]);
    ownItems.Append(table[51]);
    ownItems[1].SetLevel(2);  // two uses per battle from the price list
    RestoreItemUses(ownItems);
    // RestoreItemUses also numbers each entry by its place in the list.
    EXPECT_EQ(ownItems[1].GetListPosition(), 1);
    EXPECT_EQ(ownItems[2].GetListPosition(), 2);
    EXPECT_EQ(ownItems[1].GetTroops(), 2);
    EXPECT_EQ(ownItems[2].GetTroops(), 0) << "an item the site does not sell has no uses";

    EXPECT_TRUE(SpendItemUse(ownItems[1]));
    EXPECT_TRUE(SpendItemUse(ownItems[1]));
    // A spend with no uses left fails, and the count stays at 0 instead of going negative.
    EXPECT_FALSE(SpendItemUse(ownItems[1]));
    EXPECT_EQ(ownItems[1].GetTroops(), 0);
    EXPECT_FALSE(SpendItemUse(ownItems[2]));

    RestoreItemUses(ownItems);
    EXPECT_EQ(ownItems[1].GetTroops(), 2);

    // A book won in the ring has no uses per battle: the two it came with last until spent.
    ownItems[2].SetTroops(2);
    RestoreItemUses(ownItems);
    EXPECT_EQ(ownItems[2].GetTroops(), 2);
    EXPECT_TRUE(SpendItemUse(ownItems[2]));
    RestoreItemUses(ownItems);
    EXPECT_EQ(ownItems[2].GetTroops(), 1);
}

TEST(ItemRules, ArenaBookByWins) {
    struct Case {
        int wins, book;
    } cases[] = {{0, 0}, {4, 0}, {5, 51}, {9, 51}, {10, 52}, {14, 52}, {15, 53}, {99, 53}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(ArenaRewardBook(c.wins), c.book) << c.wins;
    Array1<GameEntity> table = BuiltItems();
    // Each book's skill range equals the number of wins that earns it.
    EXPECT_EQ(table[kBookOfFiveWins].GetSkillRange(), 5);
    EXPECT_EQ(table[kBookOfTenWins].GetSkillRange(), 10);
    EXPECT_EQ(table[kBookOfFifteenWins].GetSkillRange(), 15);
}

}  // namespace
}  // namespace lc
