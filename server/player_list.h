#pragma once
// The list of players on the map that a client asks for with "ffhh".
#include <string>

#include "protocol/wire_messages.h"

namespace lc {

struct Game;
struct WorldState;

// Commanders are the records with a nickname, a machine identity and a map column of 1 or
// more, online or not; the list shows those online and not hidden, in index order, with the
// cell they stand on and a mark for a duel, the truce sign or a task battle.
PlayerList BuildPlayerList(const WorldState& world);

// Sends BuildPlayerList to replyAddress. Takes the world lock itself.
void SendPlayerList(Game& game, const std::string& replyAddress);

}  // namespace lc
