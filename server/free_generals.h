#pragma once
// Generals nobody has taken yet: the measure of how far the game has come, read by the
// end-of-game check and the proclamations. Callers hold the world lock.
#include "core/world.h"

namespace lc {

// Generals of the whole roster that are alive (stamina 1 or more) and owned by nobody.
int CountFreeGenerals(const WorldState& world);

}  // namespace lc
