/*
 * Checks the 8 by 6 map from BuiltMap: every cell's name, the four bare corners, the bounds each
 * city keeps and one full row. It then tests the cell rules: when a city takes toll and what tax
 * it pays, how defence is clamped, and lookup of cells by coordinates or by id from unchecked
 * input. Cells are indexed grid[x][y] from 1, with y counting from the south.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/map_grid.h"
#include "equipment_tables.h"

namespace lc {
namespace {

using test::BuiltMap;

TEST(MapGrid, BoardAtAGlance) {
    // North at the top: row 6 first.
    const char* board[kMapHeight][kMapWidth] = {
        {"沙漠", "西凉", "晋阳", "太原", "涿郡", "北平", "辽东", "密林"},
        {"武威", "安定", "长安", "汜水", "巨鹿", "渤海", "陈留", "北海"},
        {"梓潼", "颖川", "许昌", "洛阳", "天水", "平原", "濮阳", "临淄"},
        {"成都", "汉中", "汝南", "上庸", "襄阳", "江夏", "广陵", "下坯"},
        {"建宁", "江州", "桂阳", "武陵", "南阳", "寿春", "庐江", "建业"},
        {"高原", "云南", "零陵", "南郡", "长沙", "淮南", "会稽", "海岛"},
    };
    MapGrid grid = BuiltMap();
    std::set<std::string> names;
    for (int x = 1; x <= kMapWidth; ++x)
        for (int y = 1; y <= kMapHeight; ++y) {
            // y counts from the south, so y = 6 reads board row 0 and y = 1 reads row 5; (1, 3)
            // reads board[3][0], which is 成都.
            EXPECT_EQ(grid[x][y].GetName(), board[kMapHeight - y][x - 1]) << x << "," << y;
            EXPECT_TRUE(test::IsGbk(grid[x][y].GetName()));
            names.insert(grid[x][y].GetName());
        }
    // 48 distinct names over 48 cells means no two cells share one.
    EXPECT_EQ(names.size(), 48u);
}

TEST(MapGrid, CornersAreBareWilderness) {
    MapGrid grid = BuiltMap();
    const std::set<std::pair<int, int>> corners = {{1, 1}, {1, 6}, {8, 1}, {8, 6}};
    for (int x = 1; x <= kMapWidth; ++x)
        for (int y = 1; y <= kMapHeight; ++y) {
            const MapCell& cell = grid[x][y];
            bool corner = corners.count({x, y}) == 1;
            // IsWilderness must hold at exactly the four corners and at no other cell.
            EXPECT_EQ(IsWilderness(cell), corner) << x << "," << y;
            if (!corner) continue;
            EXPECT_EQ(cell.GetToll(), 0);
            EXPECT_EQ(cell.GetCellValue(), 0);
            EXPECT_EQ(cell.GetDefence(), 0);
            EXPECT_EQ(cell.StockCodes(), (std::vector<int>{0, 0, 0, 0}));
        }
}

TEST(MapGrid, CitiesKeepTheTablesBounds) {
    MapGrid grid = BuiltMap();
    std::map<int, int> citiesPerProvince;
    // The minimum starts high so the first city's price replaces it.
    int lowestPrice = 1 << 30, highestPrice = 0;
    for (int x = 1; x <= kMapWidth; ++x)
        for (int y = 1; y <= kMapHeight; ++y) {
            const MapCell& cell = grid[x][y];
            if (IsWilderness(cell)) continue;
            SCOPED_TRACE(GbkToUtf8(cell.GetName()));
            ++citiesPerProvince[cell.GetProvince()];
            // City defence stays at 45 or less, below the 50 at which TaxAndToll's cases begin
            // taking toll.
            EXPECT_LE(cell.GetDefence(), 45);
            EXPECT_GE(cell.GetCellValue(), 0);
            EXPECT_LE(cell.GetCellValue(), 100);
            ASSERT_EQ(cell.StockCodes().size(), 4u);
            // Stock codes are read as decimal digits: a weapon code has 7 digits, each at most 5
            // and the first three at least 1, and an armour code has 3 digits at most 5; Chengdu's
            // 4443334 and 544 fit.
            std::string weapons = std::to_string(cell.GetStockCodeAt(1));
            std::string armour = std::to_string(cell.GetStockCodeAt(2));
            EXPECT_EQ(weapons.size(), 7u);
            EXPECT_EQ(armour.size(), 3u);
            EXPECT_TRUE(std::all_of(weapons.begin(), weapons.end(), [](char c) { return c <= '5'; }));
            EXPECT_TRUE(std::all_of(armour.begin(), armour.end(), [](char c) { return c <= '5'; }));
            EXPECT_TRUE(weapons[0] >= '1' && weapons[1] >= '1' && weapons[2] >= '1');
            EXPECT_EQ(cell.GetStockCodeAt(3), 0);
            EXPECT_EQ(cell.GetStockCodeAt(4), 0);
            lowestPrice = std::min(lowestPrice, LandPrice(cell));
            highestPrice = std::max(highestPrice, LandPrice(cell));
        }
    // All twelve provinces appear, numbered 1 to 12, each with two to eight cities.
    EXPECT_EQ(citiesPerProvince.size(), 12u);
    for (auto [province, count] : citiesPerProvince) {
        EXPECT_GE(province, 1);
        EXPECT_LE(province, 12);
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 8);
    }
    EXPECT_EQ(lowestPrice, 200);
    EXPECT_EQ(highestPrice, 1000);
    EXPECT_EQ(LandPrice(grid[2][1]), 200);  // 云南
    EXPECT_EQ(LandPrice(grid[3][5]), 1000); // 长安
}

TEST(MapGrid, ChengduRow) {
    MapGrid grid = BuiltMap();
    const MapCell& chengdu = grid[1][3];
    EXPECT_EQ(chengdu.GetName(), "成都");
    EXPECT_EQ(chengdu.GetProvince(), 8);
    EXPECT_EQ(chengdu.GetToll(), 80);
    EXPECT_EQ(LandPrice(chengdu), 800);
    EXPECT_EQ(chengdu.GetCellValue(), 90);
    EXPECT_EQ(chengdu.GetDefence(), 40);
    EXPECT_EQ(chengdu.StockCodes(), (std::vector<int>{4443334, 544, 0, 0}));
}

// Defence 49 takes no toll and 50 does; owner 0 pays no tax even where toll is taken. The
// defence-49 row pays 0 tax, while the defence-50 row pays exactly its toll of 80.
TEST(MapGridRules, TaxAndToll) {
    struct Case {
        int toll, defence, owner;
        bool takesToll;
        int tax;
    } cases[] = {
        {60, 250, 1, true, 70}, {60, 250, 0, true, 0}, {80, 49, 2, false, 0},
        {80, 50, 2, true, 80},  {90, 999, 3, true, 135}, {40, 199, 1, true, 45},
    };
    for (const Case& c : cases) {
        MapCell cell;
        cell.SetToll(c.toll);
        cell.SetDefence(c.defence);
        cell.SetOwner(c.owner);
        EXPECT_EQ(TakesToll(cell), c.takesToll) << c.defence;
        EXPECT_EQ(CityTax(cell), c.tax) << c.toll << " " << c.defence << " " << c.owner;
    }
    // A new game takes no toll and pays no tax anywhere.
    MapGrid grid = BuiltMap();
    // Built cities keep defence at 45 or less and corners at 0, so no cell reaches the toll
    // threshold whoever owns it.
    for (auto& column : grid)
        for (MapCell& cell : column) {
            cell.SetOwner(1);
            EXPECT_FALSE(TakesToll(cell));
            EXPECT_EQ(CityTax(cell), 0);
        }
}

// Defence is clamped to 0..999, also when it starts outside that range and when the delta is
// INT_MAX or −INT_MAX, where a plain int sum would overflow.
TEST(MapGridRules, DefenceStaysWithinThreeDigits) {
    struct Case {
        int defence, delta, after;
    } cases[] = {
        {40, 10, 50}, {990, 10, 999}, {995, 100, 999}, {5, -20, 0},
        {999, 2147483647, 999}, {0, -2147483647, 0}, {1200, 0, 999}, {-3, 0, 0},
    };
    for (const Case& c : cases) {
        MapCell cell;
        cell.SetDefence(c.defence);
        ChangeCityDefence(cell, c.delta);
        EXPECT_EQ(cell.GetDefence(), c.after) << c.defence << " + " << c.delta;
    }
    MapCell cell;
    cell.SetDefence(990);
    // Work on defence is allowed up to 990 and refused from 991.
    EXPECT_TRUE(CanWorkOnDefence(cell));
    cell.SetDefence(991);
    EXPECT_FALSE(CanWorkOnDefence(cell));
}

// Ids are x * 10 + y, so 13 is (1, 3) and 86 is (8, 6); 10, 87 and 91 give y = 0, y = 7 and x = 9,
// all off the board.
TEST(MapGridRules, CoordinatesAndIdsFromOutsideAreChecked) {
    MapGrid grid = BuiltMap();
    struct Case {
        int x, y;
        const char* name;  // nullptr: off the board
    } cases[] = {
        {1, 3, "成都"}, {8, 6, "密林"}, {1, 1, "高原"}, {0, 1, nullptr},
        {9, 1, nullptr}, {1, 0, nullptr}, {1, 7, nullptr}, {-1, -1, nullptr},
    };
    for (const Case& c : cases) {
        const MapCell* cell = CellAt(grid, c.x, c.y);
        ASSERT_EQ(cell != nullptr, c.name != nullptr) << c.x << "," << c.y;
        if (cell) { EXPECT_EQ(cell->GetName(), c.name); }
        EXPECT_EQ(OnBoard(c.x, c.y), c.name != nullptr);
    }
    struct IdCase {
        int id;
        const char* name;
    } ids[] = {{13, "成都"}, {86, "密林"}, {35, "长安"}, {0, nullptr}, {10, nullptr},
               {87, nullptr}, {91, nullptr}, {100, nullptr}, {-13, nullptr}, {2147483647, nullptr}};
    for (const IdCase& c : ids) {
        const MapCell* cell = CellById(grid, c.id);
        ASSERT_EQ(cell != nullptr, c.name != nullptr) << c.id;
        if (cell) { EXPECT_EQ(cell->GetName(), c.name); }
    }
    // The grid as constructed, before set-up, holds one cell only.
    MapGrid unbuilt(1);
    unbuilt[1].Resize(1);
    // CellAt goes by the grid it is given, not by kMapWidth: (2, 1) lies on the board but outside
    // this one-column grid, so it gives nullptr.
    EXPECT_EQ(CellAt(unbuilt, 1, 1), &unbuilt[1][1]);
    EXPECT_EQ(CellAt(unbuilt, 2, 1), nullptr);
}

}  // namespace
}  // namespace lc
