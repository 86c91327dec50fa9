#pragma once
#include <string>

namespace lc {

struct Game;

// A detail view's text replaces the display box's text; the box takes the focus and the sound
// "check" plays.
void ShowInDisplayBox(Game& game, const std::string& text);

}  // namespace lc
