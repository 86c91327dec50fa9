#pragma once
// Crafting at the antique shop: the scroll fragments a player has found (each names a skill
// id) against the two-fragment recipes of the special weapons and armour.
#include <vector>

#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

// The piece offered: kindCode 1000 for a weapon, 2000 for an armour, 0 (id 0) for none.
struct CraftablePiece {
    int kindCode = 0;
    int id = 0;
    bool operator==(const CraftablePiece&) const = default;
};

// The skill ids of the scroll fragments (scraps of kind 3) among the found scraps.
std::vector<int> FoundFragmentSkills(const Array1<GameEntity>& foundScraps);

// True when the piece has a recipe and every skill of it is among the found fragments.
bool RecipeMatches(const GameEntity& piece, const std::vector<int>& fragmentSkills);

// The first weapon in id order, else the first armour in id order, whose recipe matches.
CraftablePiece FindCraftablePiece(const std::vector<int>& fragmentSkills,
                                  const Array1<GameEntity>& weaponTable,
                                  const Array1<GameEntity>& armourTable);

}  // namespace lc
