#pragma once
// The duel messages that the opponent's client sends through the server: its general sent out
// ("kkff") and its action of the turn ("kkgg"). Texts as the server forwards them; a text that
// does not read, or names an action, weapon or armour outside the tables, is dropped.
#include <string_view>

namespace lc {

struct Game;
struct WorldState;

// A general sent out while this client still tells the turn that ended the last duel waits in
// the turn's outcome, and takes the field once that end is told (FinishDuel).
void ReceiveFieldGeneral(Game& game, std::string_view text);
// A move counts only while both generals are out: one that comes after the own general fell
// belongs to the duel that ended. A move that comes while this client still stages the last turn
// is held until the next turn opens (ReplayHeldPeerMove). An action, weapon or armour that the
// peer's general cannot have, or a power beyond what he can reach with that action and weapon,
// counts as an ordinary attack with no power behind it (with the equipment he came with, when
// the equipment was the claim). His prestige bars none of his moves: only his client knows it.
void ReceiveBattleMove(Game& game, std::string_view text);

// No move of the peer is known or held: a duel ended, or a general went out and a duel begins.
// Hold the lock.
void ForgetPeerMove(WorldState& world);

// The held move of the peer, now that the next turn is open. Call without the lock.
void ReplayHeldPeerMove(Game& game);

}  // namespace lc
