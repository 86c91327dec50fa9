#pragma once

namespace lc {

struct Game;

// The help menu's pages of the community site, opened in the player's browser.
void OnMenuSiteUpdates(Game& game);
void OnMenuSiteForum(Game& game);
void OnMenuSiteHome(Game& game);
void OnMenuWebShop(Game& game);

}  // namespace lc
