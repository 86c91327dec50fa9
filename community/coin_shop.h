#pragma once
#include <string_view>

#include "platform/array1.h"

namespace lc {

class GameEntity;
struct Game;

// Reads the shop's post into the item table: each entry's item id (its first 3 bytes), price
// (4 bytes) and uses per battle (its last 2 bytes), each at least 1. Entries naming no item of
// the table, and entries shorter than the three fields together, are passed over. A page
// without the post's end line changes nothing.
void ReadCoinShopStock(std::string_view page, Array1<GameEntity>& itemTable);

// "用声弈币购买道具(&B)", and again after each purchase: the items on sale in the selection list.
void OnMenuCoinShop(Game& game);

}  // namespace lc
