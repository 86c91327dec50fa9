#pragma once

namespace lc {

struct Game;

// Adds a copy of roster general `general` to the own generals. A lured general (won by
// courting, a defender who surrendered) arrives exhausted and without troops; a found one (the
// lord, a recruit) fresh, counted among the generals found, and named with the cell (x, y)
// where he was found (x 0 or less: the player's own position). The first general makes the
// client a playing one. A roster id outside the roster changes nothing.
void AddGeneralToCommand(Game& game, int general, bool lured, int x = 0, int y = 0);

}  // namespace lc
