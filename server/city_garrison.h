#pragma once
// The generals who garrison one city: every general of the roster whose garrison city is (x, y),
// whoever owns him, in increasing roster id. Callers hold the world lock.
#include <vector>

namespace lc {

struct WorldState;

std::vector<int> GarrisonOf(const WorldState& world, int x, int y);
// Every general garrisoned at (x, y) leaves the city (garrison 0, 0); owners stay as they are.
void ReleaseGarrison(WorldState& world, int x, int y);

}  // namespace lc
