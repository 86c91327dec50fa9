#include "community/site_links.h"

#include "community/site_pages.h"
#include "core/game.h"

namespace lc {

void OnMenuSiteUpdates(Game& game) {
    OpenAddress(game, SitePageAddress(game.platform.settings, "forum.php?mod=viewthread&tid=275&extra=page%3D1"));
}

void OnMenuSiteForum(Game& game) {
    OpenAddress(game, SitePageAddress(game.platform.settings, "forum.php?mod=viewthread&tid=276&extra=page%3D1"));
}

void OnMenuSiteHome(Game& game) { OpenAddress(game, game.platform.settings.communitySiteBaseAddress); }

void OnMenuWebShop(Game& game) { OpenAddress(game, game.platform.settings.webShopAddress); }

}  // namespace lc
