#pragma once

namespace lc {

struct Game;

inline constexpr const char* kMenuViewPosition = "查看/移动位置(&M)";

// "查看/移动位置(&M)": the map view at the player's own cell; the server's answer puts the
// cell's line into the move list box, from where the player looks and moves. It also refreshes
// the client's copy of the cell, which F5 asks for.
void OnMenuViewPosition(Game& game);

}  // namespace lc
