#pragma once
// A connection of the server ended, whoever closed it: its player goes offline, pays for a
// battle left half-way, ends the duel of the opponent he leaves behind (who is told), and frees
// the beast he was hunting.
#include <string>

namespace lc {

struct Game;

// Takes the world lock itself.
void OnServerClientLeft(Game& game, const std::string& address);
// The same for the player of record k, who is online: his connection is over (it ended, or he
// has logged in again on another). The caller holds the world lock.
void PlayerLeft(Game& game, int k);

}  // namespace lc
