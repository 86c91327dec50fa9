#pragma once
#include <functional>

namespace lc {

struct Game;

// The main window's close query: true lets the window close. Refused ("warn") while a general
// of the player is fighting; otherwise asks for confirmation, stores the player's choices
// through writePlayerConfig (config.ini's "name", "musicstop", "chatok"), and on the server
// instance lets the host drop the players' records (serverlog.ini emptied), keep them (the
// snapshot saved) or stay. Window thread; called without the world lock held.
bool OnWindowCanClose(Game& game, const std::function<void(Game&)>& writePlayerConfig);

}  // namespace lc
