#include "community/recommended_servers.h"

#include <cstdio>

#include "audio/sound_effects.h"
#include "community/site_pages.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"

namespace lc {
namespace {

constexpr int kMaxZoneMarkers = 26;
constexpr std::string_view kFullWidthSpace = "　";

std::string TwoDigits(int zone) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", zone);
    return text;
}

// Removes the single-byte and the full-width spaces, never splitting a character.
std::string WithoutSpaces(std::string_view text) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const int length = GbkCharLength(text, at);
        const std::string_view character = text.substr(at, length);
        if (character != " " && character != kFullWidthSpace) result.append(character);
        at += length;
    }
    return result;
}

}  // namespace

std::vector<RecommendedServer> ParseRecommendedServers(std::string_view page) {
    std::vector<RecommendedServer> servers;
    int markers = 0;
    for (int zone = 1; zone <= 99 && markers < kMaxZoneMarkers; ++zone) {
        const std::string nn = TwoDigits(zone);
        const std::string start = "[服务器" + nn + "区]";
        if (GbkFind(page, start) == 0) continue;
        ++markers;
        const std::string address = WithoutSpaces(GbkBetween(page, start, "[" + nn + "]").value_or(""));
        if (!address.empty()) servers.push_back({zone, address});
    }
    return servers;
}

void OnMenuRecommendedServers(Game& game) {
    WindowModel& window = game.platform.window;
    std::string title;
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.listMode = ListMode::ServerList;
        title = game.world.profile.GetTitle();
    }
    window.ClearItems(Control::SelectionList);
    const std::vector<RecommendedServer> servers =
        ParseRecommendedServers(FetchSitePage(game, "forum.php?mod=viewthread&tid=283&extra=page%3D1"));
    std::vector<ListItem> items;
    items.push_back({servers.empty() ? "抱歉，声弈网目前没有提供服务器IP地址，请向其他朋友索取地址。"
                                     : "以下是声弈网公告贴中提供的" + Dec(static_cast<int>(servers.size())) +
                                           "条服务器IP地址，按光标键选择其中一个，按回车键进入新游戏，按空格键继续上次的游戏。",
                     0});
    for (const RecommendedServer& server : servers)
        items.push_back({title + TwoDigits(server.zone) + "区：" + server.address, server.zone});
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetEnabled(Control::SelectionList, true);
    window.SetFocus(Control::SelectionList);
    PlaySoundEffect(game, "list");
}

}  // namespace lc
