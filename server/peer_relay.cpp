#include "server/peer_relay.h"

#include <mutex>

#include "core/game.h"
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
void RecordRelayed(World& world, std::string_view message, int peer) {
    const std::string key = MessageKey(message);
    if (key == FieldGeneral::kKey) {
        if (const ReadResult<FieldGeneral> field = ReadMessage<FieldGeneral>(message))
            world.playerTable[peer].opponentGeneral = field->general;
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
    RecordRelayed(world, message, p);
}

}  // namespace lc
