#pragma once
// The weapon table: 100 weapons, id = position. Generals hold weapon ids; the first element
// of a general's weapon list is the one he wields.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kWeaponCount = 100;
inline constexpr int kWeaponKindCode = 1000;
// Highest weapon class that a weapon carries (1 剑类 .. 7 扇类).
inline constexpr int kWeaponClassCount = 7;

// Fills the 100 blank records of weaponTable with the weapons' fields (not id nor kind code).
void BuildWeaponTable(Array1<GameEntity>& weaponTable);

// A move or skill whose form prime is p (2, 3, 5 or 7) is offered only when the wielded
// weapon's form code is above 0 and a multiple of p; a prime of 0 asks nothing.
bool WeaponFormAllows(int formCode, int formPrime);

// A general buys only a weapon of the class of the weapon he wields (class 0 buys nothing).
bool CanBuyWeapon(const GameEntity& wielded, const GameEntity& offered);

// Crafting keeps to the class and needs a wielded weapon of level 5 or more.
bool CanCraftWeapon(const GameEntity& wielded, const GameEntity& crafted);

}  // namespace lc
