#include "community/site_pages.h"

#include "core/game.h"
#include "platform/http.h"

namespace lc {

std::string SitePageAddress(const Settings& settings, std::string_view path) {
    if (settings.communitySiteBaseAddress.empty()) return {};
    // One slash between them, whether or not the base address ends with one.
    const std::string& base = settings.communitySiteBaseAddress;
    return base + (base.back() == '/' ? "" : "/") + std::string(path);
}

std::string FetchSitePage(const Game& game, std::string_view path, bool asMember) {
    const Settings& settings = game.platform.settings;
    const std::string address = SitePageAddress(settings, path);
    if (address.empty()) return {};
    return HttpGet(address, asMember ? settings.memberCookie : std::string());
}

void OpenAddress(Game& game, const std::string& address) {
    if (!address.empty()) game.platform.links.Open(address);
}

}  // namespace lc
