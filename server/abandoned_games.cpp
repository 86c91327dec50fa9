#include "server/abandoned_games.h"

#include <mutex>

#include "core/game.h"
#include "server/game_over_report.h"

namespace lc {

void ReleaseAbandonedGames(Game& game) {
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    for (int k = 1; k <= world.playerTable.Count(); ++k) {
        const PlayerRecord& record = world.playerTable[k];
        if (!record.unplayedNewGame || !record.clientAddress.empty() ||
            world.gameClock - record.lastSeenTime < kAbandonedAfterTicks)
            continue;
        ReleaseHoldings(world, k);
        world.playerTable[k] = world.playerTemplate;
    }
}

}  // namespace lc
