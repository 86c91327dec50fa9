#include "community/site_pages.h"

#include "audio/sound_effects.h"
#include "core/game.h"
#include "platform/runtime_error.h"

namespace lc {

std::string SitePageAddress(const Settings& settings, std::string_view path) {
    if (settings.communitySiteBaseAddress.empty()) return {};
    // One slash between them, whether or not the base address ends with one.
    const std::string& base = settings.communitySiteBaseAddress;
    return base + (base.back() == '/' ? "" : "/") + std::string(path);
}

bool FetchSitePage(Game& game, std::string_view path, std::function<void(const HttpPage& page)> done,
                   bool asMember) {
    const Settings& settings = game.platform.settings;
    const std::string address = SitePageAddress(settings, path);
    if (address.empty()) {
        done({});
        return true;
    }
    // The page arrives as an event of its own.
    return game.pages.Fetch(address, asMember ? settings.memberCookie : std::string(),
                            [done = std::move(done)](const HttpPage& page) { GuardEvent([&] { done(page); }); });
}

std::string NoBrowserText(const std::string& address, const std::string& what, const std::string& shownAt) {
    return "无法打开" + what + "：这台电脑上没有能打开网页的浏览器。\r\n" +
           (shownAt.empty() ? "网址是：" + address : shownAt) + "\r\n可以用任何浏览器打开它。";
}

void OpenInBrowser(Game& game, const std::string& address, const std::string& what, const std::string& shownAt) {
    game.platform.links.Open(address, [&game, text = NoBrowserText(address, what, shownAt)] {
        GuardEvent([&] { RefuseOnSite(game, text); });
    });
}

void OpenSitePage(Game& game, const std::string& address, const std::string& what, const std::string& cannot) {
    if (address.empty())
        RefuseWithoutSite(game, cannot);
    else
        OpenInBrowser(game, address, what);
}

void RefuseOnSite(Game& game, const std::string& text) {
    PlaySoundEffect(game, "ban");
    game.platform.window.SetText(Control::DisplayBox, text);
    game.platform.window.SetFocus(Control::DisplayBox);
}

void RefuseUnset(Game& game, const std::string& thing, const std::string& setting, const std::string& cannot) {
    RefuseOnSite(game, "本游戏没有设置" + thing + "（程序目录下settings.ini中的" + setting + "为空），" + cannot + "。");
}

void RefuseWithoutSite(Game& game, const std::string& cannot) {
    RefuseUnset(game, "声弈网的地址", "communitySiteAddress", cannot);
}

void RefuseUnreachableSite(Game& game, const std::string& cannot) {
    RefuseOnSite(game, "连不上声弈网（" + game.platform.settings.communitySiteBaseAddress + "），" + cannot +
                           "。\r\n请检查网络，稍后再试。");
}

}  // namespace lc
