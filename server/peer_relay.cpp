#include "server/peer_relay.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "core/game.h"
#include "data/map_grid.h"
#include "server/admission/new_games.h"
#include "server/battle_results.h"
#include "server/opponent_timeout.h"
#include "server/player_lookup.h"
#include "server/server_send.h"
#include "server/world_query.h"

namespace lc {
namespace {

// Who may address a peer message to whom.
enum class Between {
    Opponents,  // only within a duel or a tournament match under way
    Players,    // any named player to any other
    Answer,     // opponents, or a player to one who asked him (once per question)
};

// The longest display text a player relays: his record with all the generals there are, a
// general's card, or a battle log; far below what a flood needs.
constexpr size_t kMaxPeerText = 32 * 1024;

template <class M>
bool Fits(const World&, std::string_view message, int, int) {
    return static_cast<bool>(ReadMessage<M>(message));
}

bool TextFits(const World&, std::string_view message, int, int) {
    const ReadResult<PeerText> text = ReadMessage<PeerText>(message);
    return text && text->text.size() <= kMaxPeerText;
}

// A fall the server would not record never reaches the peer either: both sides keep one story.
bool FallFits(const World& world, std::string_view message, int sender, int peer) {
    return message.size() >= 14 && RecordableOutcome(world, message.substr(14), sender, peer).has_value();
}

struct RelayRule {
    std::string_view key;
    Between between;
    // The message as its layout says, and as the world lets the sender send it to the peer.
    bool (*fits)(const World& world, std::string_view message, int sender, int peer);
    int cost;  // of the sender's relays
};

constexpr RelayRule kRelayRules[] = {
    {PeerRecordQuery::kKey, Between::Players, Fits<PeerRecordQuery>, kQuestionCost},
    {PeerTaunt::kKey, Between::Opponents, Fits<PeerTaunt>, 1},
    {PeerText::kKey, Between::Answer, TextFits, 1},
    {FieldGeneral::kKey, Between::Opponents, Fits<FieldGeneral>, 1},
    {BattleMove::kKey, Between::Opponents, Fits<BattleMove>, 1},
    {GeneralFallen::kKey, Between::Opponents, FallFits, 1},
    {BattleWithdrawal::kKey, Between::Opponents, Fits<BattleWithdrawal>, 1},
    {PeerGeneralStatusQuery::kKey, Between::Opponents, Fits<PeerGeneralStatusQuery>, kQuestionCost},
};

const RelayRule* RuleOf(std::string_view key) {
    for (const RelayRule& rule : kRelayRules)
        if (rule.key == key) return &rule;
    return nullptr;
}

// Only what a player may send to this peer goes through: the messages of a duel between its two
// opponents, a question from any player, a text from the opponent or as the answer owed; each
// as its layout says, and within the sender's allowance. The caller holds the world lock.
bool MayRelay(Game& game, std::string_view message, int sender, int peer) {
    World& world = game.world;
    const RelayRule* rule = RuleOf(MessageKey(message));
    if (!rule) return false;
    if (world.playerTable[sender].nickname.empty() || world.playerTable[peer].nickname.empty()) return false;
    if (!rule->fits(world, message, sender, peer)) return false;
    const bool opponents = AreCurrentOpponents(world, sender, peer);
    std::vector<int>& askers = world.playerTable[sender].askedBy;
    const auto owed = rule->between == Between::Answer ? std::find(askers.begin(), askers.end(), peer) : askers.end();
    bool may = false;
    switch (rule->between) {
        case Between::Opponents: may = opponents; break;
        case Between::Players: may = sender != peer; break;
        case Between::Answer: may = owed != askers.end() || opponents; break;
    }
    if (!may || !TakeRelayTurn(game, sender, rule->cost)) return false;
    if (owed != askers.end()) askers.erase(owed);  // one answer per question
    return true;
}

// The message as the peer receives it. A peer who has much unread misses it, rather than be
// closed for what others send him.
void Forward(Game& game, const PlayerRecord& peer, std::string_view message) {
    if (const std::optional<std::string> relayed = RelayPeerMessage(message))
        game.platform.server.SendDroppable(peer.clientAddress, *relayed);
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

void SettleGoingOverOfLeaver(Game& game, int k) {
    World& world = game.world;
    PlayerRecord& leaver = world.playerTable[k];
    const int general = std::exchange(leaver.goingOver, 0);
    const int city = std::exchange(leaver.goingOverCity, 0);
    const int peer = DuelOpponentOf(leaver);
    if (general == 0 || !IsPlayerIndex(world, peer)) return;
    if (!RecordBattleRound(game, FallBody(general), k, peer)) return;
    // The city at stake that he alone still guarded is lost with him.
    MapCell* lost = CellById(world.mapGrid, city);
    if (lost != nullptr && lost->GetOwner() == k) lost->SetOwner(0);
    // The opponent takes him in, as when the report comes from the client.
    PlayerRecord& other = world.playerTable[peer];
    if (!other.clientAddress.empty()) Forward(game, other, WriteMessage(GeneralFallen{k, peer, general}));
}

bool AreCurrentOpponents(const World& world, int a, int b) {
    if (a == b || !IsPlayerIndex(world, a) || !IsPlayerIndex(world, b)) return false;
    return world.playerTable[a].opponentId == b && world.playerTable[b].opponentId == a;
}

bool TakeRelayTurn(Game& game, int sender, int cost) {
    return game.world.playerTable[sender].relayRate.Take(game.platform.clock.SteadyMs(), kRelayBurst, kRelaysPerSecond,
                                                         cost);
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
    const std::string key = MessageKey(message);
    const bool fall = key == GeneralFallen::kKey && message.size() >= 14;
    const bool withdrawal = key == BattleWithdrawal::kKey && message.size() >= 14;
    // His client says what became of the officer who lost heart: it settles him, whatever it says.
    if (fall) world.playerTable[s].goingOver = world.playerTable[s].goingOverCity = 0;
    if (withdrawal && DuelEndedByPeer(world, s, p)) {
        // Given up as the opponent ended the duel: what it cost him stands as sent.
        NotePlayed(world, s);
        RecordBattleDefeat(game, message.substr(14), s, p);
        return;
    }
    if (fall && DuelEndedByPeer(world, s, p)) {
        // A fall that went out as the opponent ended the duel stands as sent: counted and
        // confirmed. The duel is over: only a general taken alive is passed on, to the opponent
        // who now has him.
        NotePlayed(world, s);
        const std::optional<int> outcome = RecordBattleRound(game, message.substr(14), s, p);
        if (outcome && *outcome > 0 && !peer.clientAddress.empty()) Forward(game, peer, message);
        return;
    }
    if (peer.clientAddress.empty()) {
        NotePlayed(world, s);
        // A fall sent as the opponent left stands as sent: the client settles that duel as
        // lost, and so does the server, under the one rule of a death in battle; so does what
        // giving the battle up cost. Any other word to him ends the duel, and a fall of its last
        // turn that comes after still counts.
        if (fall)
            RecordBattleRound(game, message.substr(14), s, p);
        else if (withdrawal)
            RecordBattleDefeat(game, message.substr(14), s, p);
        else if (world.playerTable[s].opponentId == p)
            world.playerTable[s].duelEndedBy = p;
        EndBattle(world.playerTable[s]);
        EndBattle(peer);
        SendTo(game, sender, OpponentGone{});
        return;
    }
    if (!MayRelay(game, message, s, p)) return;
    NotePlayed(world, s);
    if (AreCurrentOpponents(world, s, p)) HeardFromDuellist(game, s);
    // Forwarded before it is recorded: the peer may act on it meanwhile.
    Forward(game, peer, message);
    RecordRelayed(game, message, s, p);
}

}  // namespace lc
