#pragma once
#include <functional>

namespace lc {

struct Game;

// The main window's "created" event: everything between an empty world and a game that waits
// for the player, ending with the sound "ok" that the welcome box tells the player to wait for.
// The announcement of the community site loads off the window thread: when a site is set, the
// last steps (the loaded text, "ok", then loaded) run once the page has come.
void OnWindowCreated(Game& game, std::function<void()> loaded = {});

}  // namespace lc
