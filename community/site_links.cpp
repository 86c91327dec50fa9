#include "community/site_links.h"

#include "community/site_pages.h"
#include "core/game.h"

namespace lc {
namespace {

constexpr const char* kSite = "声弈网的地址";
constexpr const char* kSiteSetting = "communitySiteAddress";

// An address opens in the browser; an address that is not set says which setting is empty.
void OpenOrRefuse(Game& game, const std::string& address, const char* thing, const char* setting, const char* cannot) {
    if (address.empty())
        RefuseUnset(game, thing, setting, cannot);
    else
        OpenAddress(game, address);
}

std::string SitePage(const Game& game, const char* path) { return SitePageAddress(game.platform.settings, path); }

}  // namespace

void OnMenuSiteUpdates(Game& game) {
    OpenOrRefuse(game, SitePage(game, "forum.php?mod=viewthread&tid=275&extra=page%3D1"), kSite, kSiteSetting,
                 "无法查看声弈网最新更新");
}

void OnMenuSiteForum(Game& game) {
    OpenOrRefuse(game, SitePage(game, "forum.php?mod=viewthread&tid=276&extra=page%3D1"), kSite, kSiteSetting,
                 "无法进入声弈网畅谈区");
}

void OnMenuSiteHome(Game& game) {
    OpenOrRefuse(game, game.platform.settings.communitySiteBaseAddress, kSite, kSiteSetting, "无法打开声弈网首页");
}

void OnMenuWebShop(Game& game) {
    OpenOrRefuse(game, game.platform.settings.webShopAddress, "声弈网商店的地址", "webShopAddress", "无法打开商店");
}

}  // namespace lc
