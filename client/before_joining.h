#pragma once

namespace lc {

struct Game;

// Commands that ask the server for something wait until this client has joined one (the
// server has given it a player index). Before that the command is refused with "ban" and a
// line that says how to join; true then. Takes the world lock itself.
bool RefusedBeforeJoining(Game& game);

}  // namespace lc
