#include "community/recommended_servers.h"

#include <algorithm>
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
constexpr size_t kMaxHost = 253;
constexpr size_t kMaxLabel = 63;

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

bool IsLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabel || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Dotted labels; when every label is a number, exactly four of them, each 0 to 255.
bool IsHost(std::string_view host) {
    if (host.empty() || host.size() > kMaxHost) return false;
    std::vector<std::string_view> labels;
    for (size_t start = 0;;) {
        const size_t dot = host.find('.', start);
        labels.push_back(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (!std::all_of(labels.begin(), labels.end(), IsLabel)) return false;
    if (!std::all_of(labels.begin(), labels.end(), AllDigits)) return true;
    return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), [](std::string_view label) {
               return label.size() <= 3 && std::stoi(std::string(label)) <= 255;
           });
}

bool StillListing(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    return game.world.listMode == ListMode::ServerList;
}

}  // namespace

bool IsServerAddress(std::string_view address) {
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos) return IsHost(address);
    const std::string_view port = address.substr(colon + 1);
    return IsHost(address.substr(0, colon)) && AllDigits(port) && port.size() <= 5 &&
           std::stoi(std::string(port)) >= 1 && std::stoi(std::string(port)) <= 65535;
}

std::vector<RecommendedServer> ParseRecommendedServers(std::string_view page) {
    std::vector<RecommendedServer> servers;
    int markers = 0;
    for (int zone = 1; zone <= 99 && markers < kMaxZoneMarkers; ++zone) {
        const std::string nn = TwoDigits(zone);
        const std::string start = "[服务器" + nn + "区]";
        if (GbkFind(page, start) == 0) continue;
        ++markers;
        const std::string address = WithoutSpaces(GbkBetween(page, start, "[" + nn + "]").value_or(""));
        if (IsServerAddress(address)) servers.push_back({zone, address});
    }
    return servers;
}

void OnMenuRecommendedServers(Game& game) {
    // Without a site there is nobody to recommend a server: an empty list would say otherwise.
    if (game.platform.settings.communitySiteBaseAddress.empty()) {
        RefuseWithoutSite(game, "无法查看推荐的服务器");
        return;
    }
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.listMode = ListMode::ServerList;
    }
    game.platform.window.ClearItems(Control::SelectionList);
    if (!FetchSitePage(game, "forum.php?mod=viewthread&tid=283&extra=page%3D1", [&game](const HttpPage& page) {
            if (!page.answered) {
                // An empty list would say that the site recommends no server.
                if (StillListing(game)) RefuseUnreachableSite(game, "无法查看推荐的服务器");
            } else {
                ListRecommendedServers(game, page.body);
            }
        }))
        PlaySoundEffect(game, "busy");
}

void ListRecommendedServers(Game& game, std::string_view page) {
    // The player has gone on to something else while the page loaded.
    if (!StillListing(game)) return;
    std::string title;
    {
        std::lock_guard lock(game.world.worldMutex);
        title = game.world.profile.GetTitle();
    }
    const std::vector<RecommendedServer> servers = ParseRecommendedServers(page);
    std::vector<ListItem> items;
    items.push_back({servers.empty() ? "抱歉，声弈网目前没有提供服务器IP地址，请向其他朋友索取地址。"
                                     : "以下是声弈网公告贴中提供的" + Dec(static_cast<int>(servers.size())) +
                                           "条服务器IP地址，按光标键选择其中一个，按回车键进入新游戏，按空格键继续上次的游戏。",
                     0});
    for (const RecommendedServer& server : servers)
        items.push_back({title + TwoDigits(server.zone) + "区：" + server.address, server.zone});
    WindowModel& window = game.platform.window;
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetEnabled(Control::SelectionList, true);
    window.SetFocus(Control::SelectionList);
    PlaySoundEffect(game, "list");
}

}  // namespace lc
