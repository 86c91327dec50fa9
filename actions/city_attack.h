#pragma once
// Attacking another player's city and occupying a free one with a garrison of 3 to 10 generals.
#include <string_view>

namespace lc {

struct Game;

// Choice 5 of the city-action menu for a city that is not the player's while the general
// (position a in ownGenerals) holds no garrison: pays the fee and attacks an occupied city, or
// opens the garrison picker for a free one.
void AttackOrOccupyCity(Game& game, int a);

// Fills the selection list box with the generals that can garrison the city at the player's
// position, general a selected (ListMode::GarrisonPicker).
void ShowGarrisonPicker(Game& game, int a);

// Space in ListMode::GarrisonPicker on a general's line (row 1 or later): selects the line
// ("choose", "，已选", value + 1000) or deselects it ("cancel").
void ToggleGarrisonPick(Game& game, int row);

// Enter in ListMode::GarrisonPicker: sends the occupation with the 3 to 10 selected generals.
// Refused with the generals list when a selected general has left meanwhile, and with
// "broken" and the price when the gold no longer pays the land price of the city.
void ConfirmGarrison(Game& game);

// OccupationConfirmed "iihh", the whole message as it arrived: pays the land price and
// stations the generals. A message that does not read changes nothing.
void ApplyOccupation(Game& game, std::string_view message);

// SiegeReport "iijj", the whole message, on the attacker's or the owner's side.
void ApplySiegeReport(Game& game, std::string_view message);

}  // namespace lc
