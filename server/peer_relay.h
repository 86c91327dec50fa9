#pragma once
// The relay of peer messages: a client addresses a duel move, a text or a query to another
// player, and the server forwards it when both are online and the message is one that the
// sender may address to that peer, or ends the battle of both when one has gone.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct World;

// Both are each other's opponent in a duel or a tournament match under way. A pending
// challenge is no such pair.
bool AreCurrentOpponents(const World& world, int a, int b);
// How many messages one player may have relayed to others: a duel's moves and taunts, the
// questions he asks and the answers he gives come far slower.
inline constexpr int kRelayBurst = 100;
inline constexpr double kRelaysPerSecond = 10;
// A question makes the asked player's program answer with a whole text: it counts as five.
inline constexpr int kQuestionCost = 5;
// Whether the sender, a player index, may have one more message of that cost relayed now;
// counts it when he may. The caller holds the world lock.
bool TakeRelayTurn(Game& game, int sender, int cost = 1);
// asked now owes asker one display text (the answer to a record query or a watch request).
// The caller holds the world lock.
void ExpectPeerAnswer(World& world, int asker, int asked);

// The player k is leaving while the officer of his who lost heart in the turn his client told
// waited to go over (LostHeartReport): he goes over to the opponent, as when the telling ends,
// with the city at stake that he alone guarded; the opponent, when online, is sent the fall as
// the relay sends it. The caller holds the world lock, before the duel of the two ends.
void SettleGoingOverOfLeaver(Game& game, int k);

// message: a whole "kk" text as the client sends it. Takes the world lock itself.
void RelayPeer(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
