#pragma once
#include <functional>

namespace lc {

struct Game;

// The main window's close query: true lets the window close. Refused ("warn") while a general
// of the player is fighting; otherwise asks for confirmation, stores the player's choices
// through writePlayerConfig (config.ini's "name", "musicstop", "chatok"), and on the server
// instance lets the host drop the players' records (serverlog.ini emptied), keep them (the
// snapshot saved) or stay; where the snapshot cannot be saved or emptied the host is asked
// whether to leave all the same, staying being the default. Window thread; called without the
// world lock held.
bool OnWindowCanClose(Game& game, const std::function<void(Game&)>& writePlayerConfig);

// The server's last save as the program ends: waits up to 1000 ms for a periodic save that may
// still be writing, then writes serverlog.ini. True when it was written.
bool SaveServerNow(Game& game);
// The same, and when it fails the host is asked whether to end all the same (Enter stays): false
// when he stays, and then the game timer runs again. The timer is stopped by the caller.
bool SaveServerBeforeLeaving(Game& game);

}  // namespace lc
