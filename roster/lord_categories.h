#pragma once
// The 44 lords by lord slot, and which of them a server puts in play.
#include <array>

#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

constexpr int kLordCount = 44;
constexpr int kMinMaxPlayers = 15;
constexpr int kMaxMaxPlayers = 44;

// Roster ids of the lords, slot 1 first; the slot order is not the id order.
extern const std::array<int, kLordCount> kLordIdList;

// A fresh copy of the slot list as the world's 1-based lordIds.
Array1<int> MakeLordIds();

// Lords of slots 1..maxPlayers in play (Category 1), the rest out of play (2). Touches no
// other field and no other row; run again on every change of the limit.
void AssignLordCategories(Array1<GameEntity>& roster, const Array1<int>& lordIds, int maxPlayers);

}  // namespace lc
