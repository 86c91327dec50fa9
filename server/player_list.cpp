/*
 * Builds the player list reply from the player table and the map grid under the world lock, then
 * sends it after the lock is released.
 */
#include "server/player_list.h"

#include "core/game.h"
#include "data/map_grid.h"

namespace lc {
namespace {

// Only states 1, 2 and 5 get a suffix; state 0, state 3 and any other state show no mark.
std::string StateMark(int state) {
    switch (state) {
        case 1: return "_战斗中";
        case 2: return "_免战";
        case 5: return "_执行任务";
        default: return "";
    }
}

}  // namespace

PlayerList BuildPlayerList(const WorldState& world) {
    PlayerList list;
    for (int index = 1; index <= world.playerTable.Count(); ++index) {
        const PlayerRecord& player = world.playerTable[index];
        if (player.nickname.empty() || player.identity.empty() || player.mapX < 1) continue;
        ++list.commanderCount;
        // commanderCount was already raised for offline and state-3 records, so it can exceed the
        // number of entries.
        if (player.clientAddress.empty() || player.state == 3) continue;
        const MapCell* cell = CellAt(world.mapGrid, player.mapX, player.mapY);
        const std::string place = cell != nullptr ? cell->GetName() : "";
        list.entries.push_back({player.nickname + "@" + place + StateMark(player.state), index});
    }
    return list;
}

void SendPlayerList(Game& game, const std::string& replyAddress) {
    std::string message;
    {
        std::lock_guard lock(game.world.worldMutex);
        message = WriteMessage(BuildPlayerList(game.world));
    }
    game.platform.server.Send(replyAddress, message);
}

}  // namespace lc
