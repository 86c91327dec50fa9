#pragma once
// The beast attack table: the 30 actions of wild beasts, id = position. Attacks 1-11,
// stratagems 12-21, troop attacks 22-30. Beast attack 1 is entry 1 of every beast's menu.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kBeastAttackCount = 30;
inline constexpr int kBeastAttackKindCode = 4;

// Fills the 30 blank records of beastAttackTable (not id nor kind code).
void BuildBeastAttackTable(Array1<GameEntity>& beastAttackTable);

}  // namespace lc
