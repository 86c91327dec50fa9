#pragma once

namespace lc {

struct Game;

// "查看玩家列表(&P)": outside a fight asks the server for the players online (PlayerListQuery);
// in a player duel asks the opponent for his record; in a task or beast battle shows the
// enemies. During a turn ("ban"): nothing.
void OnMenuPlayerList(Game& game);

// The enemies of the task or beast battle, one line each, in the display box with "check".
void ShowTaskEnemies(Game& game);

}  // namespace lc
