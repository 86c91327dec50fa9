#include "shell/cell_name.h"

#include "core/world.h"
#include "data/map_grid.h"

namespace lc {

std::string CellNameAt(const World& world, int x, int y) {
    const MapCell* cell = CellAt(world.mapGrid, x, y);
    return cell ? cell->GetName() : std::string();
}

}  // namespace lc
