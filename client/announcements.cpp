#include "client/announcements.h"

#include "client/log_page_request.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {

std::string ServerNewsText(const WorldState& world) {
    std::string text;
    for (const std::string& line : world.serverState.newsLog) text += line + "\r\n";
    const int clock = world.gameClock;
    int online = 0, registered = 0, free = 0;
    for (const PlayerRecord& record : world.playerTable) {
        if (record.nickname.empty()) continue;
        if (!record.clientAddress.empty() && record.mapX >= 1) ++online;
        if (!record.identity.empty()) ++registered;
    }
    const int first = world.profile.GetFirstGeneralId();
    for (int id = first; id < first + world.profile.GetGeneralPoolSize(); ++id) {
        if (!world.roster.Contains(id)) continue;
        const GameEntity& general = world.roster[id];
        if (general.GetHp() >= 1 && general.GetOwner() <= 0) ++free;
    }
    text += "总共运行" + Dec(clock / 86400) + "天" + Dec(clock % 86400 / 3600) + "小时" + Dec(clock % 3600 / 60) + "分，共有" +
            Dec(online) + "名玩家在线，总共" + Dec(registered) + "名玩家注册，还有" + Dec(free) + "名将士未被招收。";
    return text;
}

void OnMenuAnnouncements(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.logPage = 0;
    }
    ShowAnnouncements(game);
}

void ShowAnnouncements(Game& game) {
    ShowLogOrRequestPage(game, ServerNewsText, ListMode::NewsPages,
                         [](int page) { return WriteMessage(NewsPageQuery{page}); });
}

}  // namespace lc
