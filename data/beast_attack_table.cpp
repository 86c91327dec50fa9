#include "data/beast_attack_table.h"

namespace lc {

void BuildBeastAttackTable(Array1<GameEntity>& beastAttackTable) {}

}  // namespace lc
