#pragma once

namespace lc {

struct Game;

// "退出游戏(&X)": leaves at once unless a general of the player is fighting; stores the
// player's choices in config.ini, saves the server snapshot on a server, closes the window.
void OnMenuQuit(Game& game);

// Writes "name", "musicstop" and "chatok" to config.ini, keeping its other lines.
void WritePlayerConfig(Game& game);

}  // namespace lc
