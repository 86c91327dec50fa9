#include "battle/resolve_turn.h"

#include "core/game.h"

namespace lc {

void ResolveTurn(Game&) {}
TurnResult ResolveTurnState(WorldState&, Random15&) { return {}; }

}  // namespace lc
