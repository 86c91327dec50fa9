#pragma once
#include <string_view>

namespace lc {

struct Game;

// LordAssigned "iigg": the new game begins with the lord at the start corner.
void StartNewGame(Game& game, std::string_view text);

}  // namespace lc
