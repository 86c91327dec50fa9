#pragma once
// The client's side of a look at a cell (CellView "tt") and of a move (MoveResult "ss"): the
// copy of the cell, the player's position and toll, and the cell's line in the move list box.
#include <string_view>

namespace lc {

struct Game;
struct CellReport;

// message is the whole "ss" or "tt" message as it arrived; one that does not read (wrong code,
// short, a cell off the board, a field out of range) changes nothing. Window thread; called
// without the world lock held.
void HandleCellInformation(Game& game, std::string_view message);

// Applies a read answer: stores owner, toll, cell value and defence into the copy of the cell
// and makes it the looked-at cell; a move (isMove) also moves the player there with the sound
// "move" and pays the toll the server took, with the sound "money" ("change" for a look). The
// cell's one line then fills the move list box, which takes the focus; the selection list box
// is disabled. The busy counter is left to the game timer.
void ApplyCellInfo(Game& game, const CellReport& cell, bool isMove);

}  // namespace lc
