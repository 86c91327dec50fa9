#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "data/shop_stock.h"
#include "equipment_tables.h"

namespace lc {
namespace {

// Highest level on sale per class (weapons) or kind digit (armour).
std::map<int, int> TopLevels(const std::vector<int>& ids, const Array1<GameEntity>& table, bool armour) {
    std::map<int, int> top;
    for (int id : ids) {
        int key = armour ? table[id].GetSeries() : table[id].GetCategory();
        top[key] = std::max(top[key], table[id].GetLevel());
    }
    return top;
}

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST(ShopStock, DigitsCountFromTheLeft) {
    struct Case {
        int code, position, level;
    } cases[] = {
        {4443334, 1, 4}, {4443334, 4, 3}, {4443334, 7, 4}, {4443334, 8, 0}, {4443334, 0, 0},
        {544, 1, 5},     {544, 3, 4},     {1232100, 6, 0}, {0, 1, 0},       {-544, 1, 0},
        {12, 2, 2},      {12, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(StockLevelAt(c.code, c.position), c.level) << c.code << "@" << c.position;
}

TEST(ShopStock, WhatTheCitiesSell) {
    Array1<GameEntity> weapons = test::BuiltWeapons();
    Array1<GameEntity> armour = test::BuiltArmour();
    MapGrid grid = test::BuiltMap();

    const MapCell& chengdu = grid[1][3];
    EXPECT_EQ(TopLevels(WeaponsOnSale(chengdu.GetStockCodeAt(1), weapons), weapons, false),
              (std::map<int, int>{{1, 4}, {2, 4}, {3, 4}, {4, 3}, {5, 3}, {6, 3}, {7, 4}}));
    EXPECT_EQ(TopLevels(ArmourOnSale(chengdu.GetStockCodeAt(2), armour), armour, true),
              (std::map<int, int>{{11, 5}, {12, 4}, {13, 4}}));

    std::vector<int> at4443334 = WeaponsOnSale(4443334, weapons);
    for (int id : {11, 12, 21, 32, 40, 41}) EXPECT_TRUE(Has(at4443334, id)) << id;
    for (int id : {50, 51, 1, 8}) EXPECT_FALSE(Has(at4443334, id)) << id;

    auto classes = [&](int code) {
        std::map<int, int> top = TopLevels(WeaponsOnSale(code, weapons), weapons, false);
        return top;
    };
    EXPECT_EQ(classes(grid[1][5].GetStockCodeAt(1)).count(7), 0u);  // 武威 sells no fans
    std::map<int, int> lingling = classes(grid[3][1].GetStockCodeAt(1));
    EXPECT_EQ(lingling.count(6) + lingling.count(7), 0u);            // 零陵 no hammers, no fans

    // 长安 is the only city that sells a sword of level 5.
    for (int x = 1; x <= kMapWidth; ++x)
        for (int y = 1; y <= kMapHeight; ++y) {
            std::vector<int> sold = WeaponsOnSale(grid[x][y].GetStockCodeAt(1), weapons);
            EXPECT_EQ(Has(sold, 50) || Has(sold, 51), x == 3 && y == 5) << x << "," << y;
        }
    // The wilderness sells nothing.
    EXPECT_TRUE(WeaponsOnSale(grid[8][6].GetStockCodeAt(1), weapons).empty());
    EXPECT_TRUE(ArmourOnSale(grid[8][6].GetStockCodeAt(2), armour).empty());
}

TEST(ShopStock, OnlyShopLevelsAreEverSold) {
    Array1<GameEntity> weapons = test::BuiltWeapons();
    Array1<GameEntity> armour = test::BuiltArmour();
    // Even a code that claims level 9 everywhere sells only the shop bands.
    std::vector<int> all = WeaponsOnSale(999999999, weapons);
    std::vector<int> shop;
    for (int id = 11; id <= 60; ++id) shop.push_back(id);
    EXPECT_EQ(all, shop);
    std::vector<int> allArmour = ArmourOnSale(999, armour);
    EXPECT_EQ(allArmour.size(), 15u);
    EXPECT_EQ(allArmour.front(), 3);
    EXPECT_EQ(allArmour.back(), 17);
    EXPECT_TRUE(WeaponsOnSale(-4443334, weapons).empty());
}

}  // namespace
}  // namespace lc
