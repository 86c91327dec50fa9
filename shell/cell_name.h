#pragma once
#include <string>

namespace lc {

struct World;

// The name of cell (x, y); empty off the board, so that coordinates from a message never
// index outside the grid.
std::string CellNameAt(const World& world, int x, int y);

}  // namespace lc
