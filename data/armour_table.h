#pragma once
// The armour table: 28 pieces, id = position. Generals hold armour ids; the first element of
// a general's armour list is the one he wears.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kArmourCount = 28;
inline constexpr int kArmourKindCode = 2000;

// Fills the 28 blank records of armourTable with the armour's fields (not id nor kind code).
void BuildArmourTable(Array1<GameEntity>& armourTable);

// What the worn armour takes off a blow, by the category of the striker's action:
// 1 attack: general defence; 3 troop attack: troop defence; a stratagem (2), and any other
// category, meets their mean.
int ArmourDefenceAgainst(const GameEntity& armour, int strikerCategory);

// The HP damage a general takes from a blow of the given damage: his armour's defence comes
// off unless the striker's action or weapon pierces armour, and at least 1 is left. The caller
// still limits the loss to the general's current HP.
int DamageAfterArmour(int damage, const GameEntity& armour, int strikerCategory, bool piercing);

// Crafting keeps to the armour's kind and needs worn armour of level 5 or more.
bool CanCraftArmour(const GameEntity& worn, const GameEntity& crafted);

}  // namespace lc
