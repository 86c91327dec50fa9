#pragma once
// The move list box, the player's map view: one line about the looked-at cell, and the keys
// that move the player one cell (Ctrl+arrows), look at the neighbouring cells (arrows) and ask
// for a city's description (Space).
#include <optional>
#include <utility>

namespace lc {

struct Game;

// The key-pressed event of the move list box (Windows virtual-key code, modifier sum). Acts in
// ListMode::MapView, and for looks and descriptions also in ListMode::GarrisonTarget. Enter
// searches for a riddle in the map view and stations the chosen general in the garrison target;
// Delete gives up the looked-at city in the map view; Esc cycles the stance in any mode while
// the player has a general and is not fighting. Every other key or mode does nothing. Window
// thread; called without the world lock held.
void OnMoveListKeyPressed(Game& game, int keyCode, int modifiers);

// The step of an arrow key: Up north (y + 1), Down south (y - 1), Left west (x - 1), Right
// east (x + 1); nullopt for any other key.
std::optional<std::pair<int, int>> ArrowStep(int keyCode);

// Moves the player one cell in the arrow's direction, after the stay, gold, task and busy
// checks; the position changes only when the server's MoveResult arrives.
void MoveOneCell(Game& game, int keyCode);

// Looks at the neighbour of the looked-at cell in the arrow's direction.
void LookAtNeighbourCell(Game& game, int keyCode);

// Asks the server for the description of the looked-at city.
void RequestCityDescription(Game& game);

}  // namespace lc
