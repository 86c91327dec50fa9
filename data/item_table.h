#pragma once
// The item table: the 53 items a player can own and use in a duel like a move, id = position.
// Medicines 1-4, tonics 5-17, the general's weapons and tricks 18-26, special troops 27-36,
// charms 37-43, formations 44-50, books 51-53. Price and uses per battle (Level) stay 0 until
// the community site's price list sets them.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kItemCount = 53;
inline constexpr int kItemKindCode = 3;
// The tournament's reward books.
inline constexpr int kBookOfFiveWins = 51;
inline constexpr int kBookOfTenWins = 52;
inline constexpr int kBookOfFifteenWins = 53;

// Fills the 53 blank records of itemTable (not id nor kind code, price nor uses).
void BuildItemTable(Array1<GameEntity>& itemTable);

// HP that a healing action restores: (heal factor + the user's strategy modifier) x his
// strategy div 100, never more than he lacks of his max HP and never below 0.
int HealAmount(int healFactor, int strategyModifier, int strategy, int hp, int maxHp);

// At the start of every battle each own item gets its position in ownItems and its uses per
// battle (its Level) back. An item without uses per battle (a book won in the ring) keeps the
// uses it was given until they are spent.
void RestoreItemUses(Array1<GameEntity>& ownItems);

// Takes one use of an own item; false, and nothing changes, when it has none left.
bool SpendItemUse(GameEntity& ownItem);

// The book a general earns with the given number of tournament wins: 53 from 15 wins, 52 from
// 10, 51 from 5, else 0 (none).
int ArenaRewardBook(int wins);

}  // namespace lc
