#pragma once
// The bandit and beast kinds: 15 bandit kinds (1-15) and 10 beast kinds (16-25), each a
// general record. Every enemy that a battle or the server puts up is a copy of a kind.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kBanditKindCount = 25;
inline constexpr int kFirstBeastKind = 16;
inline constexpr int kFirstManyHeadedKind = 23;
inline constexpr int kBeastFaction = 11;

// Fills the 25 blank records of banditKindTable with the kinds' fields. Ids, HP, troops,
// voice slots and the default armour of a kind that carries none (by force against strategy)
// are derived by the table set-up.
void BuildBanditKindTable(Array1<GameEntity>& banditKindTable);

}  // namespace lc
