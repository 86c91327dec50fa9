#pragma once
// Scraps found on battlefields: the search request and the find the server answers with.
#include <string_view>
namespace lc {

struct Game;

// Choice 9 of the city-action menu: with fewer than 9 scraps held asks the server to search the
// player's cell (BattlefieldSearchRequest); otherwise "ban" with a text.
void RequestBattlefieldSearch(Game& game);

// ItemFound ("iikk") with its scrap code: kind x 10000 + part x 1000 + number. Adds the scrap
// to foundScraps and tells the player; a code naming nothing is dropped.
void ApplyItemFound(Game& game, int code);

// The dispatcher's row for ItemFound: the whole "iikk" message; one that does not read is dropped.
void HandleItemFound(Game& game, std::string_view message);

}  // namespace lc
