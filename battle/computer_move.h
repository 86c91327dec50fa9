#pragma once
// The computer enemy's action of the turn in a task or beast battle.
#include "platform/random.h"

namespace lc {

struct WorldState;

// Draws enemyAction from enemyActionMenu, sets opponentAction and opponentPower. World lock held.
void ChooseComputerMove(WorldState& world, Random15& random);

}  // namespace lc
