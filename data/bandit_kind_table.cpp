#include "data/bandit_kind_table.h"

namespace lc {

void BuildBanditKindTable(Array1<GameEntity>& banditKindTable) {}

int KindDefaultArmour(const GameEntity& kind) { return kind.GetForce() > kind.GetStrategy() ? 1 : 2; }

}  // namespace lc
