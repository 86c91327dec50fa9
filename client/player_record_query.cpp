#include "client/player_record_query.h"

#include "shell/connection_failure.h"
#include "client/request_turn.h"
#include "core/game.h"
#include "protocol/wire_messages.h"

namespace lc {

void RequestPlayerRecord(Game& game, int player) {
    if (!TakeRequestTurn(game)) return;
    int self;
    {
        std::lock_guard lock(game.world.worldMutex);
        self = game.world.localPlayer.playerId;
    }
    SendToServer(game, WriteMessage(PeerRecordQuery{self, player}));
}

}  // namespace lc
