#include "community/site_links.h"

#include "community/site_pages.h"
#include "core/game.h"

namespace lc {
namespace {

// A page of the community site opens in the browser; without the site's address, the player is
// told which setting is empty.
void OpenSiteOrRefuse(Game& game, const std::string& address, const char* cannot) {
    if (address.empty())
        RefuseWithoutSite(game, cannot);
    else
        OpenAddress(game, address);
}

std::string SitePage(const Game& game, const char* path) { return SitePageAddress(game.platform.settings, path); }

}  // namespace

void OnMenuSiteUpdates(Game& game) {
    OpenSiteOrRefuse(game, SitePage(game, "forum.php?mod=viewthread&tid=275&extra=page%3D1"), "无法查看声弈网最新更新");
}

void OnMenuSiteForum(Game& game) {
    OpenSiteOrRefuse(game, SitePage(game, "forum.php?mod=viewthread&tid=276&extra=page%3D1"), "无法进入声弈网畅谈区");
}

void OnMenuSiteHome(Game& game) {
    OpenSiteOrRefuse(game, game.platform.settings.communitySiteBaseAddress, "无法打开声弈网首页");
}

void OnMenuWebShop(Game& game) {
    const std::string& address = game.platform.settings.webShopAddress;
    if (address.empty())
        RefuseUnset(game, "声弈网商店的地址", "webShopAddress", "无法打开商店");
    else
        OpenAddress(game, address);
}

}  // namespace lc
