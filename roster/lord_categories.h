#pragma once
// The 44 lords by lord slot, and which of them a server puts in play.
#include <array>

#include "core/game_entity.h"
#include "core/vocabulary.h"
#include "platform/array1.h"

namespace lc {

constexpr int kLordCount = 44;
constexpr int kMinMaxPlayers = 15;
constexpr int kMaxMaxPlayers = 44;

// A fresh copy of the lords' slot list (kLordIds) as the world's 1-based lordIds.
Array1<int> MakeLordIds();

// Lords of slots 1..maxPlayers in play (Category 1), the rest out of play (2). Touches no
// other field and no other row; run again on every change of the limit.
void AssignLordCategories(Array1<GameEntity>& roster, const Array1<int>& lordIds, int maxPlayers);

}  // namespace lc
