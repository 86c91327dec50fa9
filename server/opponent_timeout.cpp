#include "server/opponent_timeout.h"

#include <mutex>

#include "core/game.h"
#include "server/player_lookup.h"
#include "server/world_query.h"
#include "protocol/wire_messages.h"

namespace lc {

void HandleOpponentTimeout(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<OpponentTimeout> timeout = ReadMessage<OpponentTimeout>(message);
    if (!timeout) return;
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    const int s = timeout->senderIndex;
    const int o = timeout->opponentIndex;
    if (!IsSendersIndex(world, s, sender)) return;
    PlayerRecord& record = world.playerTable[s];
    record.state = 0;
    if (IsPlayerIndex(world, o) && o == record.opponentId && !world.playerTable[o].clientAddress.empty())
        game.platform.server.Disconnect(world.playerTable[o].clientAddress);
}

}  // namespace lc
