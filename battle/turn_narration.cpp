#include "battle/turn_narration.h"

#include "core/game.h"

namespace lc {

void NarrateTurn(Game&, int, int, const std::string&) {}
std::string NarrateTurnState(WorldState&, int, int, const std::string&) { return {}; }

}  // namespace lc
