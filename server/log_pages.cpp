/*
 * LogPageText maps a page number onto a 1-based line range of a log. NewsPageText adds the
 * free-general footer to pages 0 and -1. The Send functions build the text under the world lock
 * and send it after the lock scope closes.
 */
#include "server/log_pages.h"

#include "core/game.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr long long kPageLines = 10;

// Roster generals of the battlefield's range with stamina and no owner.
int FreeGeneralCount(const WorldState& world) {
    // Only ids from the profile's first general through its pool size are counted, not the whole
    // roster.
    const int first = world.profile.GetFirstGeneralId();
    const int last = first + world.profile.GetGeneralPoolSize() - 1;
    int count = 0;
    for (int id = first; id <= last; ++id) {
        if (!world.roster.Contains(id)) continue;
        const GameEntity& general = world.roster[id];
        if (general.GetHp() >= 1 && general.GetOwner() <= 0) ++count;
    }
    return count;
}

void SendDisplayText(Game& game, const std::string& replyAddress, std::string text) {
    game.platform.server.Send(replyAddress, WriteMessage(DisplayText{std::move(text)}));
}

}  // namespace

std::string LogPageText(const Array1<std::string>& log, int page) {
    const long long n = log.Count();
    if (n == 0) return "";
    long long first, last;
    // Widened so that 10 * page and -page cannot overflow for any int page.
    const long long p = page;
    if (p >= 0) {
        last = kPageLines * p > n ? 1 : n - kPageLines * p;
        first = kPageLines * (p + 1) > n ? 1 : n - kPageLines * p - 9;
    } else {
        const long long q = -p - 1;
        first = kPageLines * q > n ? n : kPageLines * q + 1;
        last = kPageLines * q + kPageLines > n ? n : kPageLines * q + kPageLines;
    }
    std::string text;
    for (long long line = first; line <= last; ++line) text += log[static_cast<int>(line)] + "\r\n";
    return text;
}

std::string NewsPageText(const WorldState& world, int page) {
    std::string text = LogPageText(world.serverState.newsLog, page);
    if (page == 0 || page == -1) {
        if (world.serverState.finalStage != 0) text += "现在已经进入了最后的决战阶段！";
        text += "目前战场上还有" + Dec(FreeGeneralCount(world)) + "名将士未遇明主。";
    }
    return text;
}

void SendNewsPage(Game& game, const std::string& replyAddress, int page) {
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        text = NewsPageText(game.world, page);
    }
    SendDisplayText(game, replyAddress, std::move(text));
}

void SendChatLogPage(Game& game, const std::string& replyAddress, int page) {
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        text = LogPageText(game.world.serverState.chatLog, page);
    }
    SendDisplayText(game, replyAddress, std::move(text));
}

}  // namespace lc
