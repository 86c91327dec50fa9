#pragma once

namespace lc {

struct Game;

// The main window's "created" event: everything between an empty world and a game that waits
// for the player, ending with the sound "ok" that the welcome box tells the player to wait for.
void OnWindowCreated(Game& game);

}  // namespace lc
