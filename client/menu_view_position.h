#pragma once

namespace lc {

struct Game;

// "查看/移动位置(&M)": the map view at the player's own cell; the server's answer puts the
// cell's line into the move list box, from where the player looks and moves.
void OnMenuViewPosition(Game& game);

}  // namespace lc
