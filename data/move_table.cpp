/*
 * Defines BuildMoveTable, the entry point that fills the move records.
 */
#include "data/move_table.h"

namespace lc {

void BuildMoveTable(Array1<GameEntity>& moveTable) {}

}  // namespace lc
