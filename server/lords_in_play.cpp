/*
 * Resolves lord slots to roster ids and tests whether any is still free. Slots beyond maxPlayers
 * or the lord list, and ids the roster lacks, yield 0, which AnyFreeLordInPlay skips.
 */
#include "server/lords_in_play.h"

#include <algorithm>

namespace lc {

int LordInPlay(const World& world, int slot) {
    const int inPlay = std::min(world.serverState.maxPlayers, world.lordIds.Count());
    if (slot < 1 || slot > inPlay) return 0;
    const int id = world.lordIds[slot];
    return world.roster.Contains(id) ? id : 0;
}

bool IsFreeLord(const GameEntity& lord) { return lord.GetOwner() <= 0 && lord.GetHp() >= 1; }

bool AnyFreeLordInPlay(const World& world) {
    for (int slot = 1; slot <= world.serverState.maxPlayers; ++slot) {
        const int id = LordInPlay(world, slot);
        if (id != 0 && IsFreeLord(world.roster[id])) return true;
    }
    return false;
}

}  // namespace lc
