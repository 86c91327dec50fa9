#pragma once

namespace lc {

struct Game;

// The details of a battle action or an item in the display box, with the sound "check". In
// ListMode::CoinShop n is an item id in itemTable; in every other mode n is the position in
// ownActionMenu of the action offered this turn. An n that names nothing does nothing.
void ShowActionDetails(Game& game, int n);

// The details of a weapon (code 1000 + id) or an armour (2000 + id) of the equipment shop.
// Any other code, or an id outside its table, does nothing.
void ShowEquipmentDetails(Game& game, int code);

}  // namespace lc
