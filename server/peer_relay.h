#pragma once
// The relay of peer messages: a client addresses a duel move, a text or a query to another
// player, and the server forwards it when both are online, or ends the battle of both when one
// has gone.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// message: a whole "kk" text as the client sends it. Takes the world lock itself.
void RelayPeer(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
