/*
 * Loads the fixed 8 by 6 city table into a MapGrid and provides checked cell lookups and the rules
 * for tax and defence. BuildMapGrid indexes cells directly, so the grid must already be 8 columns
 * of 6 cells. CellAt and CellById are the checked path for outside coordinates. The const
 * overloads forward to the non-const ones, which only read the grid.
 */
#include "data/map_grid.h"

#include <algorithm>

namespace lc {
namespace {

// One city or wilderness cell; the stock fields hold the shop codes that shop_stock reads digit by
// digit.
struct MapRow {
    int x, y;
    const char* name;
    int province, toll, cellValue, defence, weaponStock, armourStock;
};

// x, y, name, province, toll, cell value, defence, weapon stock code, armour stock code;
// ordered by x, then y (south to north).
constexpr MapRow kMapRows[kMapWidth * kMapHeight] = {
    {1, 1, "高原", 13,   0,   0,  0,       0,   0},
    {1, 2, "建宁",  8,  40,  50, 15, 3322342, 343},
    {1, 3, "成都",  8,  80,  90, 40, 4443334, 544},
    {1, 4, "梓潼",  8,  60,  60, 15, 2223211, 232},
    {1, 5, "武威",  1,  50,  60, 25, 1232420, 241},
    {1, 6, "沙漠", 13,   0,   0,  0,       0,   0},
    {2, 1, "云南",  8,  20,  30, 10, 2433450, 341},
    {2, 2, "江州",  8,  70,  60, 30, 4222222, 332},
    {2, 3, "汉中",  8,  60,  80, 35, 3444324, 433},
    {2, 4, "颖川",  9,  50,  40, 20, 4332103, 334},
    {2, 5, "安定",  1,  30,  40, 25, 2343222, 234},
    {2, 6, "西凉",  1,  70,  60, 35, 3444342, 443},
    {3, 1, "零陵", 10,  30,  50, 15, 1232100, 321},
    {3, 2, "桂阳", 10,  40,  30, 20, 2320102, 322},
    {3, 3, "汝南",  9,  80,  70, 30, 3221003, 324},
    {3, 4, "许昌",  9,  90,  90, 45, 4445223, 443},
    {3, 5, "长安",  4, 100,  90, 45, 5444334, 444},
    {3, 6, "晋阳",  2,  60,  50, 25, 3432312, 332},
    {4, 1, "南郡", 10,  30,  40, 15, 3232102, 223},
    {4, 2, "武陵", 10,  40,  40, 20, 2420100, 321},
    {4, 3, "上庸", 10,  50,  60, 30, 2231001, 232},
    {4, 4, "洛阳",  4,  90, 100, 45, 4443334, 454},
    {4, 5, "汜水",  4,  40,  20, 10, 3422202, 233},
    {4, 6, "太原",  2,  60,  50, 25, 2132102, 422},
    {5, 1, "长沙", 10,  40,  60, 25, 4421100, 322},
    {5, 2, "南阳", 10,  60,  30, 20, 2320011, 221},
    {5, 3, "襄阳", 10,  90,  90, 40, 3531113, 343},
    {5, 4, "天水",  5,  40,  50, 15, 2431003, 123},
    {5, 5, "巨鹿",  5,  30,  50, 30, 3124211, 323},
    {5, 6, "涿郡",  3,  40,  30, 20, 2243121, 341},
    {6, 1, "淮南", 12,  50,  70, 20, 4342313, 423},
    {6, 2, "寿春", 12,  70,  60, 25, 3223203, 422},
    {6, 3, "江夏", 12,  50,  50, 25, 2313004, 314},
    {6, 4, "平原",  5,  40,  60, 25, 2222113, 223},
    {6, 5, "渤海",  5,  60,  70, 30, 2321003, 213},
    {6, 6, "北平",  3,  70,  60, 35, 3333223, 333},
    {7, 1, "会稽", 12,  70,  80, 35, 4210005, 413},
    {7, 2, "庐江", 12,  50,  50, 15, 3312004, 314},
    {7, 3, "广陵", 11,  60,  40, 15, 3210003, 223},
    {7, 4, "濮阳",  6,  50,  60, 25, 3432003, 332},
    {7, 5, "陈留",  6,  40,  20, 15, 2332113, 223},
    {7, 6, "辽东",  3,  40,  30, 10, 2432530, 241},
    {8, 1, "海岛", 13,   0,   0,  0,       0,   0},
    {8, 2, "建业", 12,  90,  90, 45, 4443334, 445},
    {8, 3, "下坯", 11,  60,  50, 20, 3253032, 312},
    {8, 4, "临淄",  7,  40,  60, 25, 3432313, 322},
    {8, 5, "北海",  7,  60,  60, 20, 1321112, 232},
    {8, 6, "密林", 13,   0,   0,  0,       0,   0},
};

}  // namespace

void BuildMapGrid(MapGrid& mapGrid) {
    for (const MapRow& row : kMapRows) {
        // Each row carries its own x and y, so the position of a row in the array does not decide
        // where it lands.
        MapCell& cell = mapGrid[row.x][row.y];
        cell.SetName(row.name);
        cell.SetProvince(row.province);
        cell.SetToll(row.toll);
        cell.SetCellValue(row.cellValue);
        cell.SetDefence(row.defence);
        // Four stock codes per cell, in a fixed order: weapon code, armour code, then two zeros.
        cell.InsertStockCode(row.weaponStock);
        cell.InsertStockCode(row.armourStock);
        cell.InsertStockCode(0);
        cell.InsertStockCode(0);
    }
}

MapCell* CellAt(MapGrid& mapGrid, int x, int y) {
    // OnBoard bounds the board, and Contains checks the grid at its actual size, so a grid smaller
    // than 8 by 6 gives nullptr instead of an out-of-range index.
    if (!OnBoard(x, y) || !mapGrid.Contains(x) || !mapGrid[x].Contains(y)) return nullptr;
    return &mapGrid[x][y];
}

const MapCell* CellAt(const MapGrid& mapGrid, int x, int y) {
    // const is cast away only to share the lookup: the non-const overload does not write to the
    // grid, and the result goes back as const.
    return CellAt(const_cast<MapGrid&>(mapGrid), x, y);
}

MapCell* CellById(MapGrid& mapGrid, int cellId) {
    if (cellId < 0) return nullptr;
    // Cell id 53 splits into x 5, y 3. Ids such as 10 (y 0) or 95 (x 9) fail OnBoard and give
    // nullptr.
    return CellAt(mapGrid, cellId / 10, cellId % 10);
}

const MapCell* CellById(const MapGrid& mapGrid, int cellId) {
    return CellById(const_cast<MapGrid&>(mapGrid), cellId);
}

int CityTax(const MapCell& cell) {
    if (cell.GetOwner() == 0 || !TakesToll(cell)) return 0;
    // Integer division: defence 250 adds 5 * 2 = 10 gold to the toll, and defence 99 adds nothing.
    return cell.GetToll() + 5 * (cell.GetDefence() / 100);
}

void ChangeCityDefence(MapCell& cell, int delta) {
    // The sum is taken in 64 bits so that a large delta does not wrap before it is clamped to
    // 0..999.
    long long raised = static_cast<long long>(cell.GetDefence()) + delta;
    cell.SetDefence(static_cast<int>(std::clamp<long long>(raised, 0, kMaxCityDefence)));
}

}  // namespace lc
