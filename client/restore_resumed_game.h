#pragma once
#include <string_view>

namespace lc {

struct Game;

// ResumeState "iiff": a returning player's gold, score, position, generals and cities, then
// the offline events asked from the server. A message that does not read whole is dropped.
void RestoreResumedGame(Game& game, std::string_view text);

}  // namespace lc
