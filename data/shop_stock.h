#pragma once
// Reading a city's shop stock codes. A weapon code's digit j (from the left) is the highest
// level of the weapons of class j on sale, every level from 1 up to it being sold; an armour
// code's digit j does the same for the armour of kind 10 + j. 0 sells nothing of its sort.
#include <vector>

#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

// Shops sell levels 1 to 5 only: starting weapons, default armour and the special and beast
// pieces never go on sale, whatever a code says.
inline constexpr int kHighestShopLevel = 5;

// The digit at position (1-based, from the left) of the code's decimal text without leading
// zeros; 0 for a position outside the text and for a negative code.
int StockLevelAt(int stockCode, int position);

bool WeaponOnSale(int weaponStockCode, const GameEntity& weapon);
bool ArmourOnSale(int armourStockCode, const GameEntity& armour);

// The ids on sale, in id order.
std::vector<int> WeaponsOnSale(int weaponStockCode, const Array1<GameEntity>& weaponTable);
std::vector<int> ArmourOnSale(int armourStockCode, const Array1<GameEntity>& armourTable);

}  // namespace lc
