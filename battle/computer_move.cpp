#include "battle/computer_move.h"

#include "core/game.h"

namespace lc {

void ChooseComputerMove(WorldState&, Random15&) {}

}  // namespace lc
