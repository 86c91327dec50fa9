#pragma once
// Buying an item of the coin shop with the community coins claimed this run. Only this client
// knows of it: nothing is sent to the server or the site.
namespace lc {

struct Game;

// Enter on a coin-shop line with item id `id`: pays the price in coins, takes the item off sale
// (its price becomes 0), appends a copy to ownItems and lists the shop again. An id outside the
// item table, or an item not on sale, is refused with "ban". Window thread; lock not held.
void BuyCoinShopItem(Game& game, int id);

}  // namespace lc
