#include "server/opponent_timeout.h"

#include <mutex>

#include "core/game.h"
#include "protocol/wire_messages.h"
#include "server/admission/new_games.h"
#include "server/battle_results.h"
#include "server/player_lookup.h"
#include "server/server_send.h"
#include "server/world_query.h"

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
    if (!IsPlayerIndex(world, o) || o == s || o != record.opponentId) return;
    NotePlayed(world, s);
    PlayerRecord& opponent = world.playerTable[o];
    if (opponent.clientAddress.empty()) return;
    if (game.platform.clock.SteadyMs() - opponent.duelHeardMs >= kDuelSilenceMs) {
        game.platform.server.Disconnect(opponent.clientAddress);
        return;
    }
    // He is there and has spoken: the one who gave up has left the duel, which ends for the
    // other as when an opponent goes, without cost to him. A tournament match frees both seats.
    const bool mutual = opponent.opponentId == s;
    if (mutual)
        for (const int general : {record.opponentGeneral, opponent.opponentGeneral})
            if (world.roster.Contains(general)) world.roster[general].SetEngagement(0);
    record.opponentId = 0;
    record.opponentGeneral = 0;
    if (!mutual) return;
    EndBattle(opponent);
    SendTo(game, opponent.clientAddress, OpponentGone{});
}

void HeardFromDuellist(Game& game, int playerIndex) {
    if (IsPlayerIndex(game.world, playerIndex))
        game.world.playerTable[playerIndex].duelHeardMs = game.platform.clock.SteadyMs();
}

}  // namespace lc
