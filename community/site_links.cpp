#include "community/site_links.h"

#include "community/site_pages.h"
#include "core/game.h"

namespace lc {
namespace {

std::string SitePage(const Game& game, const char* path) { return SitePageAddress(game.platform.settings, path); }

}  // namespace

void OnMenuSiteUpdates(Game& game) {
    OpenSitePage(game, SitePage(game, "forum.php?mod=viewthread&tid=275&extra=page%3D1"), "声弈网最新更新",
                 "无法查看声弈网最新更新");
}

void OnMenuSiteForum(Game& game) {
    OpenSitePage(game, SitePage(game, "forum.php?mod=viewthread&tid=276&extra=page%3D1"), "声弈网畅谈区",
                 "无法进入声弈网畅谈区");
}

void OnMenuSiteHome(Game& game) {
    OpenSitePage(game, game.platform.settings.communitySiteBaseAddress, "声弈网首页", "无法打开声弈网首页");
}

void OnMenuWebShop(Game& game) {
    const std::string& address = game.platform.settings.webShopAddress;
    if (address.empty())
        RefuseUnset(game, "声弈网商店的地址", "webShopAddress", "无法打开商店");
    else
        OpenInBrowser(game, address, "声弈网商店");
}

}  // namespace lc
