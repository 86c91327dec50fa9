#pragma once
// The board: 8 columns (x, west to east) by 6 rows (y, south to north; north of (x, y) is
// (x, y+1)), indexed [x][y]. The four corners are wilderness, the other 44 cells cities.
#include <optional>

#include "core/map_cell.h"
#include "platform/array1.h"

namespace lc {

using MapGrid = Array1<Array1<MapCell>>;

inline constexpr int kMapWidth = 8;
inline constexpr int kMapHeight = 6;
inline constexpr int kWildernessProvince = 13;
// Defence travels as "%3d"; a city work is refused above 990.
inline constexpr int kMaxCityDefence = 999;
inline constexpr int kDefenceWorkLimit = 990;
// A city takes tolls and pays taxes only from this defence on.
inline constexpr int kTollDefence = 50;

// Writes the map table into the 8 by 6 blank cells of mapGrid: name, province, toll, cell
// value, defence and the four stock codes (weapon code, armour code, 0, 0).
void BuildMapGrid(MapGrid& mapGrid);

// x * 10 + y.
inline int CellIdOf(int x, int y) { return x * 10 + y; }
inline bool OnBoard(int x, int y) { return x >= 1 && x <= kMapWidth && y >= 1 && y <= kMapHeight; }
inline bool IsWilderness(const MapCell& cell) { return cell.GetProvince() == kWildernessProvince; }

// The cell at (x, y), or nullptr off the board or outside the grid as it stands: the checked
// way in for coordinates and cell ids from a message or a file.
MapCell* CellAt(MapGrid& mapGrid, int x, int y);
const MapCell* CellAt(const MapGrid& mapGrid, int x, int y);
MapCell* CellById(MapGrid& mapGrid, int cellId);
const MapCell* CellById(const MapGrid& mapGrid, int cellId);

// Occupying a free city costs ten times its toll.
inline int LandPrice(const MapCell& cell) { return 10 * cell.GetToll(); }
inline bool TakesToll(const MapCell& cell) { return cell.GetDefence() >= kTollDefence; }
// What an occupied city pays its occupier at a tax collection: its toll plus 5 gold for
// every full 100 points of defence, nothing below defence 50 or while unoccupied.
int CityTax(const MapCell& cell);

// Raises (or, negative, lowers) a city's defence within 0..999, the width it travels in.
void ChangeCityDefence(MapCell& cell, int delta);
// A city work is refused while the defence is above 990.
inline bool CanWorkOnDefence(const MapCell& cell) { return cell.GetDefence() <= kDefenceWorkLimit; }

}  // namespace lc
