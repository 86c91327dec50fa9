#pragma once

#include <optional>

namespace lc {

struct Game;

// The key-pressed event of the display box. Esc hides a server's window, changes the stance,
// tries to escape from a running turn or withdraws after a battle; Ctrl or Shift with a digit
// taunts in a player duel; PageUp, PageDown, Ctrl+End and Ctrl+Home turn the pages of the news
// and the chat log; on the welcome screen Enter begins the game and Space opens the manual.
// Keys without a rule do nothing.
void OnDisplayBoxKeyPressed(Game& game, int keyCode, int modifiers);

// The page after a paging key in the news or chat log (0 newest, larger back in time, -1 the
// oldest, -2 and below forward from it); nullopt for a key that turns no page.
std::optional<int> TurnedLogPage(int page, int keyCode, int modifiers);

}  // namespace lc
