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
        // Nobody stays in a duel with a slot that is given up: it is free for anyone now.
        for (PlayerRecord& other : world.playerTable)
            if (other.opponentId == k) other.state = other.opponentId = other.opponentGeneral = 0;
        world.playerTable[k] = world.playerTemplate;
    }
}

}  // namespace lc
