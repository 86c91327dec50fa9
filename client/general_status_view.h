#pragma once

namespace lc {

struct Game;

// The full status of own general `index` (1-based in ownGenerals) in the display box, with the
// sound "check": biography, faction and rank, stamina and troops, attributes, moves and special
// skills, the equipped weapon and the worn armour. An index that names no general does nothing.
void ShowGeneralStatus(Game& game, int index);

}  // namespace lc
