/*
 * Counts, over the whole roster, generals that are alive (stamina 1 or more) and have an owner of
 * 0 or below.
 */
#include "server/free_generals.h"

namespace lc {

int CountFreeGenerals(const WorldState& world) {
    int count = 0;
    for (const GameEntity& general : world.roster)
        if (general.GetHp() >= 1 && general.GetOwner() <= 0) ++count;
    return count;
}

}  // namespace lc
