#pragma once
// Three server answers shown as lists in the selection list box, each under a header line:
// the players online, the generals of this province that may be courted, and the arenas of
// the current tournament site. Window thread; called without the world lock held.
#include <string_view>

namespace lc {

struct Game;

// PlayerList "ee" (the whole message): one line per player, valued with his index; then the
// sound "list". A message that does not read is dropped.
void ShowPlayerList(Game& game, std::string_view message);

// TalentList "vv" (the whole message): one line per general, valued with his roster id; then
// the sound "list".
void ShowTalentList(Game& game, std::string_view message);

// ArenaList "yy" (the whole message): the four arenas; the line's position is the arena kind.
void ShowArenaList(Game& game, std::string_view message);

}  // namespace lc
