#pragma once
// A connection of the server ended, whoever closed it: its player goes offline, pays for a
// battle left half-way, and frees the beast he was hunting.
#include <string>

namespace lc {

struct Game;

// Takes the world lock itself.
void OnServerClientLeft(Game& game, const std::string& address);

}  // namespace lc
