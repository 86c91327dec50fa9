#pragma once
// The move table: the 55 moves of duels, id = position. Attacks 1-17, stratagems 18-37,
// troop attacks 38-55. Move 1 is entry 1 of every general's turn menu.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kMoveCount = 55;
inline constexpr int kMoveKindCode = 1;

// Fills the 55 blank records of moveTable with the moves' fields (not id nor kind code).
void BuildMoveTable(Array1<GameEntity>& moveTable);

}  // namespace lc
