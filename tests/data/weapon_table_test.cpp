#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/weapon_table.h"
#include "equipment_tables.h"

namespace lc {
namespace {

using test::BuiltWeapons;

TEST(WeaponTable, FillsExactlyOneHundredRecords) {
    Array1<GameEntity> tooShort(kWeaponCount - 1);
    EXPECT_THROW(BuildWeaponTable(tooShort), RuntimeError);
    Array1<GameEntity> table = BuiltWeapons();
    EXPECT_EQ(table.Count(), 100);
    // Ids and kind codes are the set-up's, not the builder's.
    EXPECT_EQ(table[7].GetId(), 0);
    EXPECT_EQ(table[7].GetKindCode(), 0);
}

TEST(WeaponTable, RowsReadAsTheTableGivesThem) {
    struct Row {
        int id;
        const char* name;
        int category, series, force, strategy, level, price, nemesis, owner, piercing, poison;
    } rows[] = {
        {1, "木剑", 1, 5, 1, 1, 0, 0, 0, 0, 0, 0},
        {5, "#短斧", 5, 2, 1, 0, 0, 0, 0, 0, 0, 0},
        {8, "木棍", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {18, "短斧", 5, 2, 7, 0, 1, 30, 0, 0, 0, 0},
        {21, "铁剑", 1, 2, 12, 10, 2, 180, 0, 0, 0, 0},
        {53, "金背砍山刀", 2, 7, 44, 0, 5, 2200, 0, 0, 0, 0},
        {60, "凤羽扇", 7, 5, 1, 48, 5, 2200, 0, 0, 0, 0},
        {66, "孔明之扇", 7, 5, 1, 54, 6, 0, 16, 391, 0, 0},
        {72, "诛仙剑", 1, 5, 48, 48, 6, 0, 0, 0, 1, 0},
        {74, "五毒剑", 1, 5, 40, 42, 6, 0, 0, 0, 0, 4},
        {77, "青龙偃月刀", 2, 21, 55, 0, 6, 0, 0, 101, 0, 0},
        {80, "枯骨刀", 2, 2, 46, 20, 6, 0, 0, 0, 0, 3},
        {82, "廉颇刀", 2, 3, 50, 0, 6, 0, 7, 128, 0, 0},
        {95, "流星锤", 6, 3, 50, 0, 6, 0, 0, 228, 1, 0},
        {100, "兽牙斧", 5, 7, 49, 0, 6, 0, 0, 0, 0, 0},
    };
    Array1<GameEntity> table = BuiltWeapons();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const GameEntity& w = table[row.id];
        EXPECT_EQ(w.GetName(), row.name);
        EXPECT_EQ(w.GetCategory(), row.category);
        EXPECT_EQ(w.GetSeries(), row.series);
        EXPECT_EQ(w.GetForce(), row.force);
        EXPECT_EQ(w.GetStrategy(), row.strategy);
        EXPECT_EQ(w.GetLevel(), row.level);
        EXPECT_EQ(w.GetPrice(), row.price);
        EXPECT_EQ(w.GetNemesis(), row.nemesis);
        EXPECT_EQ(w.GetOwner(), row.owner);
        EXPECT_EQ(w.GetArmourPiercing(), row.piercing);
        EXPECT_EQ(w.GetPoison(), row.poison);
    }
}

TEST(WeaponTable, FormCodesMatchTheListOfForms) {
    const std::map<int, std::vector<int>> forms = {
        {0, {8, 9, 10}},
        {2, {5, 6, 11, 13, 16, 18, 21, 28, 30, 34, 37, 41, 46, 59, 61, 64, 68, 73, 79, 80, 98}},
        {3, {3, 15, 17, 23, 24, 26, 27, 35, 43, 44, 45, 47, 54, 55, 82, 83, 85, 86, 88, 89, 92, 95, 97}},
        {5, {1, 2, 4, 7, 12, 14, 20, 22, 25, 31, 32, 33, 36, 39, 40, 42, 49, 51, 52, 60, 62, 63, 65, 66,
             69, 72, 74, 75, 76, 78, 81, 96}},
        {7, {19, 29, 38, 48, 50, 53, 56, 57, 58, 99, 100}},
        {10, {67, 71}},
        {14, {91, 94}},
        {15, {70, 84}},
        {21, {77, 87, 90, 93}},
    };
    Array1<GameEntity> table = BuiltWeapons();
    int listed = 0;
    for (const auto& [form, ids] : forms) {
        for (int id : ids) EXPECT_EQ(table[id].GetSeries(), form) << "weapon " << id;
        listed += static_cast<int>(ids.size());
    }
    EXPECT_EQ(listed, kWeaponCount);
}

TEST(WeaponTable, BandsKeepTheirLevelsPricesAndClasses) {
    Array1<GameEntity> table = BuiltWeapons();
    const std::map<int, std::pair<int, int>> priceByLevel = {
        {1, {30, 30}}, {2, {150, 180}}, {3, {500, 560}}, {4, {1000, 1200}}, {5, {2100, 2500}}};
    std::set<std::pair<int, int>> classLevels;
    for (int id = 1; id <= kWeaponCount; ++id) {
        SCOPED_TRACE(id);
        const GameEntity& w = table[id];
        if (id <= 7) {
            EXPECT_EQ(w.GetCategory(), id);
            EXPECT_EQ(w.GetForce(), 1);
        }
        if (id <= 10) {
            EXPECT_EQ(w.GetLevel(), 0);
            EXPECT_EQ(w.GetPrice(), 0);
        } else if (id <= 60) {
            ASSERT_TRUE(priceByLevel.count(w.GetLevel()));
            auto [low, high] = priceByLevel.at(w.GetLevel());
            EXPECT_GE(w.GetPrice(), low);
            EXPECT_LE(w.GetPrice(), high);
            classLevels.insert({w.GetCategory(), w.GetLevel()});
        } else {
            EXPECT_EQ(w.GetLevel(), 6);
            EXPECT_EQ(w.GetPrice(), 0);
        }
        EXPECT_EQ(w.GetCategory() == 0, id >= 8 && id <= 10);
        EXPECT_EQ(w.GetDescription().empty(), id <= 60);
        if (id >= 61 && id <= 95) { EXPECT_EQ(w.GetDescription().rfind("非卖品", 0), 0u); }
        if (id >= 96) { EXPECT_EQ(w.GetDescription(), "兽类武器。"); }
    }
    EXPECT_EQ(classLevels.size(), 35u) << "every class has every shop level 1 to 5";
}

TEST(WeaponTable, OddTextsStandAsTheyAre) {
    Array1<GameEntity> table = BuiltWeapons();
    EXPECT_EQ(table[81].GetDescription(), "非卖品，能够 辅助水系计策，甘宁使用时威力加强。");
    EXPECT_EQ(table[91].GetDescription(), "非卖品，既重且短，典韦使用时威力加强");
    EXPECT_EQ(table[95].GetDescription(), "非卖品，能破防，沙摩柯使用时威力加强");
    EXPECT_EQ(table[5].GetName(), "#短斧");
}

TEST(WeaponTable, RecipesAreTwoKnownSkillsAndNeverShared) {
    Array1<GameEntity> table = BuiltWeapons();
    std::set<std::pair<int, int>> recipes;
    for (int id = 1; id <= kWeaponCount; ++id) {
        SCOPED_TRACE(id);
        const std::vector<int>& recipe = table[id].Skills();
        if (id < 61 || id > 95) {
            EXPECT_TRUE(recipe.empty());
            continue;
        }
        ASSERT_EQ(recipe.size(), 2u);
        for (int skill : recipe) {
            EXPECT_GE(skill, 1);
            EXPECT_LE(skill, 67);
        }
        EXPECT_NE(recipe[0], recipe[1]);
        EXPECT_TRUE(recipes.insert(std::minmax(recipe[0], recipe[1])).second) << "shared recipe";
    }
    // The first skill first, as the fragments are listed.
    EXPECT_EQ(table[65].Skills(), (std::vector<int>{62, 53}));
    EXPECT_EQ(table[66].Skills(), (std::vector<int>{62, 65}));
}

TEST(WeaponTable, FavouredGeneralsAreTheTwentyNamedOnes) {
    const std::map<int, int> favoured = {
        {66, 391}, {67, 185}, {69, 380}, {70, 14}, {75, 218}, {76, 104}, {77, 101},
        {81, 84}, {82, 128}, {83, 341}, {84, 367}, {86, 347}, {87, 242}, {88, 191},
        {89, 282}, {90, 186}, {91, 60}, {93, 298}, {94, 203}, {95, 228}};
    Array1<GameEntity> table = BuiltWeapons();
    for (int id = 1; id <= kWeaponCount; ++id) {
        auto it = favoured.find(id);
        EXPECT_EQ(table[id].GetOwner(), it == favoured.end() ? 0 : it->second) << "weapon " << id;
    }
}

TEST(WeaponTable, NamesAreUniqueAndEveryTextIsGbk) {
    Array1<GameEntity> table = BuiltWeapons();
    std::set<std::string> names;
    for (const GameEntity& w : table) {
        EXPECT_TRUE(names.insert(w.GetName()).second) << GbkToUtf8(w.GetName());
        EXPECT_TRUE(test::IsGbk(w.GetName()));
        EXPECT_TRUE(test::IsGbk(w.GetDescription()));
    }
}

TEST(WeaponRules, FormPrimeTest) {
    struct Case {
        int formCode, prime;
        bool allowed;
    } cases[] = {
        {5, 0, true},  {0, 0, true},   {0, 2, false},  {0, 5, false}, {5, 5, true},
        {2, 3, false}, {21, 3, true},  {21, 7, true},  {21, 2, false}, {10, 2, true},
        {10, 5, true}, {14, 5, false}, {15, 3, true},  {7, -7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeaponFormAllows(c.formCode, c.prime), c.allowed) << c.formCode << " / " << c.prime;
}

TEST(WeaponRules, BuyingAndCraftingKeepToTheClass) {
    Array1<GameEntity> table = BuiltWeapons();
    struct Case {
        int wielded, offered;
        bool buy, craft;
    } cases[] = {
        {7, 31, true, false},   // 草扇 buys 羽扇
        {7, 21, false, false},  // but not 铁剑
        {49, 20, true, false},  // a lower level is allowed
        {8, 11, false, false},  // a classless weapon buys nothing
        {60, 65, true, true},   // 凤羽扇 (level 5 fan) may be made into 芭蕉宝扇
        {49, 65, true, false},  // a level 4 fan may not
        {50, 65, false, false}, // nor a sword
        {61, 66, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wielded * 1000 + c.offered);
        EXPECT_EQ(CanBuyWeapon(table[c.wielded], table[c.offered]), c.buy);
        EXPECT_EQ(CanCraftWeapon(table[c.wielded], table[c.offered]), c.craft);
    }
}

}  // namespace
}  // namespace lc
