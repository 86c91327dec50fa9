#include "server/resume_player.h"

#include <mutex>

#include "core/game.h"
#include "platform/text.h"
#include "server/password_check.h"
#include "server/player_lookup.h"
#include "server/world_query.h"
#include "server/server_send.h"

namespace lc {
namespace {

// The offline record of that name. An empty name finds nothing: blank slots have no name.
int SavedRecordOf(const World& world, const std::string& nicknameField) {
    if (Trim(nicknameField).empty()) return 0;
    for (int k = 1; k <= world.playerTable.Count(); ++k) {
        const PlayerRecord& record = world.playerTable[k];
        if (record.clientAddress.empty() && FixedText(record.nickname, 10) == nicknameField) return k;
    }
    return 0;
}

std::string LastOfflineEvent(const PlayerRecord& record) {
    return record.offlineEvents.Empty() ? std::string() : record.offlineEvents[record.offlineEvents.Count()];
}

// Moves record f onto index n, and with it every city and general that f owned.
void MoveRecord(World& world, int f, int n) {
    PlayerRecord moved = world.playerTable[f];
    const PlayerRecord& placeholder = world.playerTable[n];
    moved.nickname = Trim(moved.nickname);
    moved.password = Trim(moved.password);
    moved.clientAddress = placeholder.clientAddress;
    moved.ipAddress = placeholder.ipAddress;
    moved.playerId = n;
    world.playerTable[n] = std::move(moved);
    world.playerTable[f] = world.playerTemplate;
    for (auto& column : world.mapGrid)
        for (MapCell& cell : column)
            if (cell.GetOwner() == f) cell.SetOwner(n);
    for (GameEntity& general : world.roster)
        if (general.GetOwner() == f) general.SetOwner(n);
}

ResumeState StateOf(const World& world, int n) {
    const PlayerRecord& record = world.playerTable[n];
    ResumeState state{.gold = record.gold, .score = record.score, .x = record.mapX, .y = record.mapY};
    for (const GameEntity& general : world.roster) {
        if (general.GetOwner() != n) continue;
        state.generals.push_back({general.GetId(), general.GetHp(), general.GetTroops(), general.GetWeaponAt(1),
                                  general.GetArmourAt(1), general.GetMapX(), general.GetMapY(), general.GetScore()});
    }
    for (int x = 1; x <= world.mapGrid.Count(); ++x) {
        for (int y = 1; y <= world.mapGrid[x].Count(); ++y) {
            const MapCell& cell = world.mapGrid[x][y];
            if (cell.GetOwner() == n) state.cities.push_back({x, y, cell.GetToll(), cell.GetCellValue(), cell.GetDefence()});
        }
    }
    // The count the client reads is the number of general records that follow it.
    state.generalCount = static_cast<int>(state.generals.size());
    return state;
}

}  // namespace

void ResumePlayer(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<ResumeLogin> login = ReadMessage<ResumeLogin>(message);
    if (!login) return;
    // The fields as the client padded them: reading dropped only their left padding.
    const std::string nicknameField = FixedText(login->nickname, 10);
    const std::string passwordField = FixedText(login->password, 10);
    const int n = login->playerIndex;
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    if (!IsSendersIndex(world, n, sender)) return;
    const int f = SavedRecordOf(world, nicknameField);
    if (f == 0) {
        RefuseAndClose(game, sender, DisplayText{"没有找到这个昵称，或者此昵称已经被人占用！请重新尝试连接。"});
        return;
    }
    const PlayerRecord& saved = world.playerTable[f];
    if (saved.identity.empty()) {
        RefuseAndClose(game, sender,
                       DisplayText{LastOfflineEvent(saved) +
                                   "\r\n抱歉，你已经全军覆灭，连主公都隐退了，请重新开始游戏，并使用另一个昵称再重整旗鼓吧！"});
        return;
    }
    if (!PasswordMatches(saved.password, passwordField)) {
        RefuseAndClose(game, sender, DisplayText{"密码错误，请重新尝试连接！"});
        return;
    }
    MoveRecord(world, f, n);
    AppendNews(world, nicknameField + "再次回到了战场！");
    SendTo(game, sender, StateOf(world, n));
}

}  // namespace lc
