#include "server/peer_relay.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/game.h"
#include "server/battle_results.h"
#include "server/opponent_timeout.h"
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

// Only what a player may send to this peer goes through: his opponent's general and a display
// text come from his current opponent, or a text as the answer he owes.
bool MayRelay(World& world, std::string_view key, int sender, int peer) {
    const bool opponents = AreCurrentOpponents(world, sender, peer);
    if (key == FieldGeneral::kKey) return opponents;
    if (key == PeerText::kKey) {
        std::vector<int>& askers = world.playerTable[sender].askedBy;
        const auto owed = std::find(askers.begin(), askers.end(), peer);
        if (owed != askers.end()) {
            askers.erase(owed);
            return true;
        }
        return opponents;
    }
    return true;
}

// What the relay records besides forwarding, by sub-code.
// The caller holds the world lock.
void RecordRelayed(Game& game, std::string_view message, int sender, int peer) {
    const std::string key = MessageKey(message);
    if (key == PeerRecordQuery::kKey || key == PeerGeneralStatusQuery::kKey) {
        ExpectPeerAnswer(game.world, sender, peer);
    } else if (key == FieldGeneral::kKey) {
        if (const ReadResult<FieldGeneral> field = ReadMessage<FieldGeneral>(message))
            game.world.playerTable[peer].opponentGeneral = field->general;
    } else if (key == GeneralFallen::kKey) {
        RecordBattleRound(game, message.substr(14), sender, peer);
    } else if (key == BattleWithdrawal::kKey) {
        RecordBattleDefeat(game, message.substr(14), sender, peer);
    }
}

}  // namespace

bool AreCurrentOpponents(const World& world, int a, int b) {
    if (a == b || !IsPlayerIndex(world, a) || !IsPlayerIndex(world, b)) return false;
    return world.playerTable[a].opponentId == b && world.playerTable[b].opponentId == a;
}

void ExpectPeerAnswer(World& world, int asker, int asked) {
    if (asker == asked || !IsPlayerIndex(world, asker) || !IsPlayerIndex(world, asked)) return;
    std::vector<int>& askers = world.playerTable[asked].askedBy;
    if (std::find(askers.begin(), askers.end(), asker) == askers.end()) askers.push_back(asker);
}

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
    if (!MayRelay(world, MessageKey(message), s, p)) return;
    if (AreCurrentOpponents(world, s, p)) HeardFromDuellist(game, s);
    // Forwarded before it is recorded: the peer may act on it meanwhile.
    if (const std::optional<std::string> relayed = RelayPeerMessage(message))
        game.platform.server.Send(peer.clientAddress, *relayed);
    RecordRelayed(game, message, s, p);
}

}  // namespace lc
