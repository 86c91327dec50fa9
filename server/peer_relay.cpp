#include "server/peer_relay.h"

#include <mutex>

#include "core/game.h"
#include "server/battle_results.h"
#include "server/player_lookup.h"
#include "server/world_query.h"
#include "server/server_send.h"

namespace lc {
namespace {

void EndBattle(PlayerRecord& record) {
    record.state = 0;
    record.opponentId = 0;
    record.opponentGeneral = 0;
}

// What the relay records besides forwarding, by sub-code.
// The caller holds the world lock.
void RecordRelayed(Game& game, std::string_view message, int sender, int peer) {
    const std::string key = MessageKey(message);
    if (key == FieldGeneral::kKey) {
        if (const ReadResult<FieldGeneral> field = ReadMessage<FieldGeneral>(message))
            game.world.playerTable[peer].opponentGeneral = field->general;
    } else if (key == GeneralFallen::kKey) {
        RecordBattleRound(game, message.substr(14), sender, peer);
    } else if (key == BattleWithdrawal::kKey) {
        RecordBattleDefeat(game, message.substr(14), sender, peer);
    }
}

}  // namespace

void RelayPeer(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<PeerEnvelope> envelope = ReadPeerEnvelope(message);
    if (!envelope) return;
    const int s = envelope->senderIndex;
    const int p = envelope->peerIndex;
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    if (!IsSendersIndex(world, s, sender) || !IsPlayerIndex(world, p)) return;
    PlayerRecord& peer = world.playerTable[p];
    if (peer.clientAddress.empty()) {
        EndBattle(world.playerTable[s]);
        EndBattle(peer);
        SendTo(game, sender, OpponentGone{});
        return;
    }
    // Forwarded before it is recorded: the peer may act on it meanwhile.
    if (const std::optional<std::string> relayed = RelayPeerMessage(message))
        game.platform.server.Send(peer.clientAddress, *relayed);
    RecordRelayed(game, message, s, p);
}

}  // namespace lc
