#pragma once
// Garrisons of the player's cities: sending a general to one, recalling him, giving a city up.
namespace lc {

struct Game;

// Choice 6 of the city-action menu for the general at position a of ownGenerals (after the
// menu's own checks): recalls him from duty, or lets the player choose a destination city in
// the map view (ListMode::GarrisonTarget).
void TransferGeneral(Game& game, int a);

// Enter in ListMode::GarrisonTarget: stations the general of chosenGeneral in the looked-at
// city for 5 gold; refused with the generals list when he has left meanwhile, and with
// "broken" when the gold was spent since the transfer began.
void GarrisonChosenGeneral(Game& game);

// Delete in ListMode::MapView: gives up the looked-at city and recalls its whole garrison.
void WithdrawGarrison(Game& game);

}  // namespace lc
