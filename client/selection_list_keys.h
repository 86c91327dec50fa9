#pragma once

#include <string>

namespace lc {

struct Game;

// The key-pressed event of the selection list box: Space shows the details of the current line,
// Enter acts on it (both from line 1 on, by ListMode), Ctrl or Shift with a digit taunts in a
// player duel, Esc changes the stance, hides a server's window or withdraws from a battle.
// Window thread; called without the world lock held.
void OnSelectionListKeyPressed(Game& game, int keyCode, int modifiers);

// Space on line `position` (1 or more) of the selection list box.
void ShowSelectionDetails(Game& game, int position);

// Enter on line `position` (1 or more) of the selection list box.
void PerformSelection(Game& game, int position);

// The address of a recommended server's line: the line without its title + area + "区：" prefix.
std::string ServerAddressOfLine(const std::string& line, const std::string& title);

}  // namespace lc
