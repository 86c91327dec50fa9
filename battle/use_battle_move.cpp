#include "battle/use_battle_move.h"

#include "core/game.h"

namespace lc {

void UseBattleMove(Game&, int) {}
int ComputeActionPower(const GameEntity&, const GameEntity*, const GameEntity&, PowerRules) { return 0; }

}  // namespace lc
