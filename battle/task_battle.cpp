#include "battle/task_battle.h"

namespace lc {

void StartTaskBattle(Game&) {}
bool EnterComputerBattle(Game&) { return false; }

}  // namespace lc
