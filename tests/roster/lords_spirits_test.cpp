#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "roster/general_derivation.h"
#include "roster/general_table.h"
#include "roster/lord_categories.h"

namespace lc {
namespace {

struct LordRow {
    int slot, id;
    const char* name;
    int voice, province, rarity, level, faction, maxHp, learning, force, strategy, loyalty, prestige,
        command, speed, moveCount, weapon, armour, skill, nemesis, companion, fame, moveSoundType;
};

// The lords in slot order, column by column as the design tables give them (0 where none).
const LordRow kLords[] = {
    {1, 14, "曹操", 3, 9, 1, 10, 1, 85, 91, 78, 84, 100, 98, 100, 85, 9, 1, 0, 3, 0, 0, 5, 0},
    {2, 167, "刘备", 8, 3, 1, 10, 2, 72, 80, 81, 78, 100, 100, 100, 95, 10, 1, 0, 25, 0, 0, 3, 0},
    {3, 251, "孙权", 12, 12, 3, 10, 3, 85, 88, 82, 80, 100, 95, 100, 96, 10, 1, 0, 43, 0, 247, 3, 0},
    {4, 175, "刘协", 9, 4, 1, 10, 8, 40, 82, 28, 55, 70, 90, 95, 72, 6, 7, 10, 0, 0, 0, 0, 0},
    {5, 70, "董卓", 2, 3, 1, 9, 4, 95, 65, 88, 35, 65, 62, 95, 81, 9, 2, 6, 10, 0, 61, 0, 0},
    {6, 330, "袁绍", 12, 5, 1, 9, 4, 75, 84, 78, 64, 90, 88, 95, 92, 8, 1, 8, 0, 0, 0, 0, 0},
    {7, 331, "袁术", 11, 10, 1, 9, 4, 65, 80, 62, 58, 70, 70, 95, 75, 6, 1, 8, 0, 0, 0, 0, 0},
    {8, 168, "刘表", 6, 10, 1, 9, 4, 68, 90, 70, 66, 90, 85, 95, 75, 8, 1, 7, 0, 0, 0, 0, 0},
    {9, 237, "司马炎", 3, 4, 9, 10, 6, 78, 80, 65, 75, 85, 86, 100, 92, 8, 1, 5, 0, 0, 239, 0, 0},
    {10, 344, "张角", 5, 5, 1, 10, 7, 75, 65, 72, 85, 90, 87, 95, 72, 7, 11, 5, 53, 0, 0, 0, 0},
    {11, 196, "马腾", 10, 1, 1, 9, 4, 92, 65, 85, 67, 95, 90, 95, 82, 9, 3, 0, 33, 0, 0, 0, 0},
    {12, 180, "刘璋", 9, 8, 4, 9, 4, 66, 70, 35, 45, 70, 85, 95, 65, 6, 1, 8, 0, 0, 176, 0, 0},
    {13, 54, "单于", 1, 1, 3, 10, 5, 95, 64, 84, 55, 94, 87, 95, 84, 8, 15, 6, 0, 0, 0, 0, 0},
    {14, 228, "沙摩柯", 10, 8, 5, 9, 5, 95, 26, 88, 45, 85, 67, 95, 75, 7, 19, 6, 40, 378, 0, 1, 2},
    {15, 92, "公孙瓒", 6, 3, 1, 9, 4, 70, 75, 76, 58, 80, 85, 90, 65, 7, 3, 8, 0, 0, 0, 0, 0},
    {16, 257, "陶谦", 7, 11, 1, 9, 4, 65, 80, 54, 65, 90, 84, 90, 70, 7, 1, 8, 0, 0, 0, 0, 0},
    {17, 177, "刘繇", 10, 12, 2, 9, 4, 80, 75, 68, 72, 75, 79, 90, 76, 7, 3, 8, 0, 0, 0, 0, 0},
    {18, 247, "孙坚", 8, 12, 1, 9, 3, 90, 65, 95, 68, 94, 93, 95, 85, 9, 3, 0, 0, 0, 0, 3, 0},
    {19, 242, "孙策", 12, 12, 2, 9, 3, 97, 52, 92, 58, 96, 88, 95, 97, 9, 3, 0, 42, 324, 247, 4, 0},
    {20, 21, "曹丕", 3, 9, 4, 10, 1, 70, 88, 78, 74, 100, 89, 100, 85, 9, 3, 0, 3, 0, 14, 1, 0},
    {21, 169, "刘禅", 11, 8, 5, 9, 2, 65, 50, 40, 25, 70, 65, 100, 75, 6, 7, 11, 26, 0, 167, 0, 0},
    {22, 23, "曹睿", 6, 4, 6, 10, 1, 77, 81, 57, 68, 97, 85, 100, 74, 8, 1, 5, 0, 0, 21, 0, 0},
    {23, 250, "孙亮", 9, 12, 7, 9, 3, 75, 90, 58, 76, 87, 86, 95, 76, 7, 7, 7, 0, 0, 251, 0, 0},
    {24, 253, "孙休", 6, 12, 8, 10, 3, 75, 85, 62, 80, 90, 88, 100, 76, 8, 1, 8, 0, 0, 251, 0, 0},
    {25, 17, "曹芳", 9, 4, 7, 9, 1, 61, 84, 64, 59, 90, 81, 95, 69, 7, 1, 7, 0, 0, 23, 0, 0},
    {26, 20, "曹髦", 8, 4, 8, 9, 1, 67, 73, 74, 68, 95, 80, 95, 56, 7, 1, 6, 0, 0, 0, 0, 0},
    {27, 19, "曹奂", 5, 4, 9, 9, 1, 74, 68, 65, 42, 75, 64, 95, 72, 7, 1, 8, 0, 0, 0, 0, 0},
    {28, 244, "孙皓", 4, 12, 9, 9, 3, 85, 65, 56, 50, 65, 63, 95, 65, 6, 2, 8, 0, 0, 245, 0, 0},
    {29, 239, "司马昭", 4, 4, 6, 9, 6, 75, 88, 80, 92, 84, 82, 95, 85, 9, 3, 5, 0, 0, 238, 0, 0},
    {30, 176, "刘焉", 7, 10, 2, 9, 4, 67, 75, 70, 65, 80, 88, 90, 65, 7, 1, 8, 0, 0, 0, 0, 0},
    {31, 339, "张超", 6, 11, 2, 9, 4, 74, 56, 61, 51, 84, 74, 90, 66, 6, 14, 8, 0, 0, 0, 0, 0},
    {32, 63, "丁原", 7, 10, 1, 9, 8, 71, 60, 64, 69, 89, 87, 90, 71, 7, 1, 7, 0, 186, 0, 0, 0},
    {33, 145, "孔融", 7, 7, 1, 9, 4, 62, 95, 42, 78, 85, 89, 90, 59, 6, 7, 7, 0, 14, 0, 0, 0},
    {34, 2, "鲍信", 3, 5, 1, 9, 4, 68, 78, 74, 56, 75, 81, 90, 60, 6, 1, 8, 0, 0, 0, 0, 0},
    {35, 349, "张邈", 3, 6, 2, 9, 4, 77, 78, 75, 70, 80, 76, 90, 78, 7, 3, 8, 0, 0, 0, 0, 0},
    {36, 262, "王允", 7, 4, 1, 9, 8, 60, 82, 58, 90, 85, 77, 90, 68, 6, 1, 8, 0, 154, 0, 0, 0},
    {37, 115, "何进", 10, 4, 1, 7, 4, 84, 65, 75, 38, 75, 68, 90, 74, 6, 14, 8, 0, 0, 0, 0, 0},
    {38, 348, "张鲁", 7, 8, 3, 9, 4, 67, 85, 68, 75, 70, 77, 90, 72, 7, 1, 8, 0, 0, 0, 0, 0},
    {39, 203, "孟获", 10, 8, 6, 9, 5, 98, 32, 86, 40, 88, 75, 100, 78, 9, 5, 9, 34, 0, 0, 0, 0},
    {40, 357, "张绣", 12, 3, 3, 9, 4, 86, 45, 92, 60, 62, 82, 90, 89, 8, 3, 3, 57, 0, 0, 0, 0},
    {41, 111, "韩遂", 7, 1, 3, 7, 4, 82, 65, 72, 54, 68, 78, 90, 75, 7, 1, 8, 0, 0, 0, 0, 0},
    {42, 90, "公孙康", 3, 3, 3, 9, 5, 81, 65, 80, 69, 60, 80, 90, 77, 8, 2, 6, 0, 0, 0, 0, 0},
    {43, 404, "韩馥", 3, 9, 1, 9, 4, 68, 70, 66, 55, 70, 82, 90, 70, 6, 2, 8, 0, 0, 0, 0, 0},
    {44, 35, "彻里吉", 2, 1, 3, 9, 5, 87, 34, 75, 37, 94, 78, 90, 79, 8, 28, 6, 0, 0, 0, 0, 0},
};

struct SpiritRow {
    int id;
    const char* name;
    int voice, province, rarity, level, faction, maxHp, learning, force, strategy, loyalty, prestige,
        command, speed, moveCount, weapon, skill, fame;
    const char* biography;
};

const SpiritRow kSpirits[] = {
    {434, "项羽", 27, 13, 10, 10, 10, 120, 80, 115, 95, 96, 120, 120, 120, 11, 5, 69, 5, "楚霸王的魂魄"},
    {435, "刘邦", 29, 13, 10, 10, 9, 115, 85, 112, 115, 98, 120, 120, 118, 11, 3, 70, 5, "汉开国皇帝刘邦的魂魄。"},
    {436, "张良", 33, 13, 10, 9, 9, 98, 116, 80, 120, 90, 110, 105, 100, 12, 7, 71, 5, "汉初三杰之一的魂魄。"},
    {437, "萧何", 32, 13, 10, 9, 9, 102, 120, 75, 116, 90, 105, 110, 105, 12, 1, 72, 5, "汉初三杰之一的魂魄。"},
    {438, "韩信", 31, 13, 10, 9, 9, 108, 110, 110, 112, 90, 116, 115, 116, 12, 1, 73, 5, "汉初三杰之一的魂魄。"},
    {439, "樊哙", 28, 13, 10, 9, 9, 117, 70, 120, 82, 90, 102, 110, 120, 10, 6, 74, 5, "汉初猛将的魂魄。"},
    {440, "项庄", 30, 13, 10, 9, 10, 114, 78, 117, 88, 90, 100, 110, 120, 10, 4, 75, 5, "楚霸王帐前猛将的魂魄。"},
    {441, "范增", 34, 13, 10, 9, 10, 100, 116, 94, 118, 90, 107, 110, 110, 12, 1, 76, 5, "楚霸王帐下智囊的魂魄。"},
    {442, "吕雉", 36, 13, 10, 9, 9, 102, 96, 92, 100, 90, 104, 115, 116, 11, 2, 77, 5, "刘帮结发之妻的魂魄。"},
    {443, "虞姬", 35, 13, 10, 9, 10, 95, 100, 70, 102, 90, 102, 100, 105, 10, 7, 78, 5, "楚霸王爱妾的魂魄。"},
};

class LordsAndSpirits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        roster_ = new Array1<GameEntity>();
        SetUpRoster(*roster_);
    }
    static void TearDownTestSuite() { delete roster_; }
    static Array1<GameEntity> Roster() { return *roster_; }
    static Array1<GameEntity>* roster_;
};
Array1<GameEntity>* LordsAndSpirits::roster_ = nullptr;

std::vector<int> Fields(const GameEntity& g) {
    return {g.GetKindCode(),  g.GetSeries(),   g.GetRarity(),  g.GetLevel(),    g.GetFaction(),
            g.GetMaxHp(),     g.GetLearning(), g.GetForce(),   g.GetStrategy(), g.GetLoyalty(),
            g.GetPrestige(),  g.GetCommand(),  g.GetSpeed(),   g.GetMoveCount(), g.GetWeaponAt(0)};
}

// The same fields of a row of either table, in the same order.
template <class Row>
std::vector<int> Expected(const Row& r) {
    return {r.voice,    r.province, r.rarity,  r.level,   r.faction, r.maxHp, r.learning, r.force,
            r.strategy, r.loyalty,  r.prestige, r.command, r.speed,  r.moveCount, r.weapon};
}

TEST_F(LordsAndSpirits, LordRowsMatchFieldByField) {
    const Array1<GameEntity> roster = Roster();
    ASSERT_EQ(std::size(kLords), static_cast<size_t>(kLordCount));
    for (const auto& l : kLords) {
        SCOPED_TRACE(l.id);
        EXPECT_EQ(kLordIds[l.slot - 1], l.id);
        const GameEntity& g = roster[l.id];
        EXPECT_EQ(g.GetName(), l.name);
        EXPECT_EQ(Fields(g), Expected(l));
        EXPECT_EQ(g.GetCategory(), kCategoryLordInPlay);
        EXPECT_EQ(g.Skills(), l.skill ? std::vector<int>{l.skill} : std::vector<int>{});
        EXPECT_EQ(g.GetNemesis(), l.nemesis);
        EXPECT_EQ(g.GetCompanion(), l.companion);
        EXPECT_EQ(g.GetFame(), l.fame);
        EXPECT_EQ(g.GetMoveSoundType(), l.moveSoundType);
        if (l.armour != 0) EXPECT_EQ(g.Armours(), std::vector<int>{l.armour});
        else EXPECT_EQ(g.Armours(), std::vector<int>{DefaultArmour(l.maxHp, l.learning)});
    }
}

TEST_F(LordsAndSpirits, SpiritRowsMatchFieldByField) {
    const Array1<GameEntity> roster = Roster();
    for (const auto& s : kSpirits) {
        SCOPED_TRACE(s.id);
        const GameEntity& g = roster[s.id];
        EXPECT_EQ(g.GetName(), s.name);
        EXPECT_EQ(Fields(g), Expected(s));
        EXPECT_EQ(g.GetCategory(), kCategorySpirit);
        EXPECT_EQ(g.Skills(), std::vector<int>{s.skill});
        EXPECT_EQ(g.GetFame(), s.fame);
        EXPECT_EQ(g.GetDescription(), s.biography);
        EXPECT_EQ(g.GetNemesis(), 0);
        EXPECT_EQ(g.GetCompanion(), 0);
        EXPECT_EQ(g.GetMoveSoundType(), 0);
    }
}

std::vector<int> IdsWithCategory(const Array1<GameEntity>& roster, int category) {
    std::vector<int> ids;
    for (int id = 1; id <= roster.Count(); ++id)
        if (roster[id].GetCategory() == category) ids.push_back(id);
    return ids;
}

std::vector<int> SortedSlots(int from, int to) {
    std::vector<int> ids(kLordIds.begin() + from - 1, kLordIds.begin() + to);
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(LordsAndSpirits, CategoriesFollowThePlayerLimit) {
    Array1<GameEntity> roster = Roster();
    const Array1<int> lordIds = MakeLordIds();
    ASSERT_EQ(lordIds.Count(), kLordCount);
    std::vector<int> spirits;
    for (int id = kFirstSpiritId; id <= kRosterSize; ++id) spirits.push_back(id);

    EXPECT_EQ(IdsWithCategory(roster, 1), SortedSlots(1, 44));  // as built
    EXPECT_EQ(IdsWithCategory(roster, 3), spirits);
    EXPECT_EQ(IdsWithCategory(roster, 0).size(), 389u);

    struct Step { int limit, inPlay; };
    const Step steps[] = {{15, 15}, {44, 44}, {20, 20}, {44, 44}, {31, 31}, {15, 15}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.limit);
        Array1<GameEntity> before = roster;
        AssignLordCategories(roster, lordIds, step.limit);
        EXPECT_EQ(IdsWithCategory(roster, 1), SortedSlots(1, step.inPlay));
        EXPECT_EQ(IdsWithCategory(roster, 2), step.inPlay < 44 ? SortedSlots(step.inPlay + 1, 44)
                                                               : std::vector<int>{});
        EXPECT_EQ(IdsWithCategory(roster, 3), spirits);
        // Nothing but the lords' Category changes.
        for (int id = 1; id <= kRosterSize; ++id) {
            GameEntity expected = before[id];
            expected.SetCategory(roster[id].GetCategory());
            EXPECT_EQ(roster[id], expected) << id;
        }
    }
    AssignLordCategories(roster, lordIds, 15);
    EXPECT_EQ(roster[257].GetCategory(), kCategoryLordOutOfPlay);  // slot 16, 陶谦
    EXPECT_EQ(roster[35].GetCategory(), kCategoryLordOutOfPlay);   // slot 44, 彻里吉
    EXPECT_EQ(roster[92].GetCategory(), kCategoryLordInPlay);      // slot 15, 公孙瓒
}

}  // namespace
}  // namespace lc
