#pragma once
// The equipment shop of the city where the player stands, for one chosen general: what the
// city's stock codes put on sale, bought and equipped at once.
namespace lc {

struct Game;

// The first field of EquipmentReport: what the general now holds in place of the old piece.
inline constexpr int kWeaponReport = 1;
inline constexpr int kArmourReport = 2;

// Choice 4 of the city-action menu: lists the weapons and then the armour on sale (line
// values 1000 + weapon id, 2000 + armour id; line 0 holds the general's roster id) and enters ListMode::EquipmentShop.
// Window thread; called without the world lock held.
void ShowEquipmentShop(Game& game, int p);

// Enter on a shop line: buys the item of equipment code `code` for the general of line 0 (refused,
// with the generals list, when he has left meanwhile) and equips it in place of the weapon in hand or the armour worn; a weapon must be of the class he
// wields. Sends EquipmentReport. A code naming nothing is ignored.
void BuyEquipment(Game& game, int code);

}  // namespace lc
