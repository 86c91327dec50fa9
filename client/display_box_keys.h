#pragma once

namespace lc {

struct Game;

// The key-pressed event of the display box. On the welcome screen Enter begins the game and
// Space opens the manual; keys without a rule do nothing.
void OnDisplayBoxKeyPressed(Game& game, int keyCode, int modifiers);

}  // namespace lc
