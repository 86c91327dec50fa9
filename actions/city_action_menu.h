#pragma once
// The city-action menu of one general: ten paid or free actions in the city where the player
// stands and a line to go back. Curing and raising troops are done here; every other choice
// goes to the action that owns it.
#include <string>

namespace lc {

struct Game;
struct World;

inline constexpr int kCureFee = 20;
inline constexpr int kTroopsFee = 20;

// Enter on own general p outside a battle: fills the selection list box with the menu (every
// line valued with his roster id, which holds while the list shifts) and enters
// ListMode::GeneralActions. The caller plays "list" after it.
// Window thread; called without the world lock held.
void ShowCityActionMenu(Game& game, int p);

// Enter on menu line `index` (1 to 11): refused with the generals list when the general has
// left meanwhile; then the gold, need, tournament and busy checks in that order, and the action.
void PerformCityAction(Game& game, int index);

// Line 0 of the menu: the gold and the general's name. The caller holds the world lock.
std::string CityActionMenuHeader(const World& world, int p);

// Whether choice 5 strengthens a city rather than attacks one: the player owns the cell where
// he stands, or the general garrisons some city. The caller holds the world lock.
bool StrengthensDefence(const World& world, int p);

}  // namespace lc
