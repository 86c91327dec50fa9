#pragma once
// Crafting a special weapon or armour for one of the player's generals, offered by the antique
// dealer when the book fragments cover its skills. It costs nothing and keeps the fragments.
namespace lc {

struct Game;

// Lists the own generals for the piece: weapon id (weapon 1) or armour id (weapon 0); each row
// holds the roster id of its general, the header the piece's equipment code (1000 + id or
// 2000 + id). Enters ListMode::Crafting.
// Window thread; called without the world lock held.
void ShowCraftingList(Game& game, int id, int weapon);

// Enter on general row `row`: crafts the header's piece for the row's general when the piece he
// holds now is of the same class (weapons) or kind (armour) and of level 5 or more; sends
// EquipmentReport. Refused, with the generals list, when he has left since the list was shown.
void CraftEquipment(Game& game, int row);

}  // namespace lc
