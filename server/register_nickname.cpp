#include "server/register_nickname.h"

#include <mutex>

#include "core/game.h"
#include "platform/text.h"
#include "server/assign_lord.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

bool IsNicknameTaken(const World& world, const std::string& nickname) {
    for (const PlayerRecord& record : world.playerTable)
        if (SameNickname(record.nickname, nickname)) return true;
    return false;
}

}  // namespace

bool IsUsableNickname(std::string_view nickname) {
    if (nickname.size() < 2 || nickname.size() > 10) return false;
    // The ten-byte fields pad names with spaces, and a snapshot keeps them trimmed.
    if (nickname.front() == ' ' || nickname.back() == ' ') return false;
    for (size_t at = 0; at < nickname.size();) {
        if (IsControlByte(nickname[at])) return false;
        if (IsGbkLead(static_cast<unsigned char>(nickname[at])) && at + 1 >= nickname.size()) return false;
        at += static_cast<size_t>(GbkCharLength(nickname, at));
    }
    return true;
}

void RegisterNickname(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<NicknameRegistration> registration = ReadMessage<NicknameRegistration>(message);
    if (!registration) return;
    const std::string& nickname = registration->nickname;
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    const int a = LastRecordOf(world, sender);
    // A named record has had its lord; naming it again would hand out another one. Only a
    // new-game contact (the one kind that records an identity) is named: a continuing contact
    // may only resume.
    if (a == 0 || !world.playerTable[a].nickname.empty() || world.playerTable[a].identity.empty()) {
        SendTo(game, sender, ErrorNotice{"出错！"});
        return;
    }
    if (!IsUsableNickname(nickname) || IsNicknameTaken(world, nickname)) {
        SendTo(game, sender, NicknameTaken{});
        return;
    }
    world.playerTable[a].nickname = nickname;
    AppendNews(world, nickname + "加入了本次列城烽烟大战！");
    AssignLordUnderLock(game, sender);
}

}  // namespace lc
