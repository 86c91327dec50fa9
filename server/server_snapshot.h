#pragma once
// The server snapshot: serverlog.<extension> beside the program.
#include <string>

namespace lc {

struct Game;

// Writes the whole server snapshot into "serverlog." + extension ("ini" when empty).
void SaveServerState(Game& game, const std::string& extension = "");

// Reads serverlog.ini back when a server is built: the clock, the players' records, the
// generals' and the cities' owners and states.
void RestoreServerState(Game& game);

}  // namespace lc
