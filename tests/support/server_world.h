#pragma once
// A server's world as the program sets it up before listening: map and tables built, the
// game's title and version, the lords and their categories for the player limit. Without
// gtest, so the fuzz target and the benchmark use it too.
#include <string>

#include "app/set_up_game_data.h"
#include "core/world.h"
#include "roster/lord_categories.h"

namespace lc::testing {

inline const std::string kTitle = "列城烽烟";
inline const std::string kVersion = "(V1.82";

inline void SetUpServerWorld(World& world, const std::string& hostName, int maxPlayers) {
    SetUpGameData(world);
    world.profile.SetTitle(kTitle);
    world.profile.SetVersion(kVersion);
    world.lordIds = MakeLordIds();
    world.serverState.hostName = hostName;
    world.serverState.maxPlayers = maxPlayers;
    AssignLordCategories(world.roster, world.lordIds, maxPlayers);
}

}  // namespace lc::testing
