#pragma once
// What the server records of a duel fought on two clients: a fallen general (GeneralFallen,
// "kk" "hh") and a player who gives up the battle (BattleWithdrawal, "kk" "ii"). The relay
// calls them after forwarding the message to the peer, with both players online.
#include <string_view>

namespace lc {

struct Game;

// body: the relayed text after the two player indices, the sub-code and its number; sender:
// the player whose general fell or who withdraws; peer: his opponent. Nothing is done unless
// both are records of the table and the peer is the sender's opponent. The caller holds the
// world lock (the only send, FallenConfirmation, queues and never waits).
//
// A fallen general is killed (or knocked off the arena in a tournament match, whose winner
// takes the seat), surrenders to the peer, or retreats; the sender gets FallenConfirmation. A
// general that is not the sender's own is left alone and nothing is confirmed.
void RecordBattleRound(Game& game, std::string_view body, int sender, int peer);
// The withdrawing sender keeps the gold he reports; the duel of both ends.
void RecordBattleDefeat(Game& game, std::string_view body, int sender, int peer);

}  // namespace lc
