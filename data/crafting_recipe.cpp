/*
 * Matches the skill ids of found scroll fragments against the recipes, the skill lists, of weapon
 * and armour records. FoundFragmentSkills collects the ids and RecipeMatches tests one record.
 * FindCraftablePiece scans the weapon table and then the armour table, and returns the first
 * record that matches.
 */
#include "data/crafting_recipe.h"

#include <algorithm>

#include "data/armour_table.h"
#include "data/item_code.h"
#include "data/weapon_table.h"

namespace lc {
namespace {

// Scans ids 1 to Count and returns the first that matches, or 0 when none does; callers read 0 as
// false.
int FirstMatch(const std::vector<int>& fragmentSkills, const Array1<GameEntity>& table) {
    for (int id = 1; id <= table.Count(); ++id)
        if (RecipeMatches(table[id], fragmentSkills)) return id;
    return 0;
}

}  // namespace

std::vector<int> FoundFragmentSkills(const Array1<GameEntity>& foundScraps) {
    std::vector<int> skills;
    for (const GameEntity& scrap : foundScraps)
        if (scrap.GetKindCode() == kScrollFragment) skills.push_back(scrap.GetId());
    return skills;
}

bool RecipeMatches(const GameEntity& piece, const std::vector<int>& fragmentSkills) {
    const std::vector<int>& recipe = piece.Skills();
    // all_of is true on an empty range, so a record with no recipe would match anything; it is
    // rejected first.
    if (recipe.empty()) return false;
    return std::all_of(recipe.begin(), recipe.end(), [&](int skill) {
        return std::find(fragmentSkills.begin(), fragmentSkills.end(), skill) != fragmentSkills.end();
    });
}

CraftablePiece FindCraftablePiece(const std::vector<int>& fragmentSkills,
                                  const Array1<GameEntity>& weaponTable,
                                  const Array1<GameEntity>& armourTable) {
    // Weapons are tried first, so when a weapon and an armour both match, the weapon is offered.
    if (int id = FirstMatch(fragmentSkills, weaponTable)) return {kWeaponKindCode, id};
    if (int id = FirstMatch(fragmentSkills, armourTable)) return {kArmourKindCode, id};
    return {};
}

}  // namespace lc
