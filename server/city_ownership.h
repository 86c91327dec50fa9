#pragma once
// Occupying a free city with a garrison and paying its land price, or giving up an own city;
// both arrive as the city report "mmff", told apart by the city's current owner.
#include <string_view>

namespace lc {

struct Game;

// body is the report after its sub-code: x and y, then for an occupation 3 to 10 "%3d" roster
// ids of the player's own generals, or for giving up a news text. A city of another player is
// refused with a text; an own city is given up (owner 0, garrison released, the text as news,
// no answer); a free city is occupied (land price taken, never below 0 gold; garrison posted;
// owner set; news; OccupationConfirmed echoing the body). A body that does not fit its case
// is ignored. Takes the world lock itself.
void OccupyOrAbandonCity(Game& game, int playerIndex, std::string_view body);

}  // namespace lc
