/*
 * Finds a city's garrison by scanning every roster id from 1 to Count, and releases it by setting
 * each of those generals' garrison cell to (0, 0).
 */
#include "server/city_garrison.h"

#include "core/world.h"

namespace lc {

std::vector<int> GarrisonOf(const WorldState& world, int x, int y) {
    std::vector<int> garrison;
    for (int id = 1; id <= world.roster.Count(); ++id) {
        const GameEntity& general = world.roster[id];
        if (general.GetMapX() == x && general.GetMapY() == y) garrison.push_back(id);
    }
    return garrison;
}

void ReleaseGarrison(WorldState& world, int x, int y) {
    for (const int id : GarrisonOf(world, x, y)) {
        world.roster[id].SetMapX(0);
        world.roster[id].SetMapY(0);
    }
}

}  // namespace lc
