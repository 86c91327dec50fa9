#include "server/talent_list.h"

#include <mutex>

#include "core/game.h"
#include "data/map_grid.h"
#include "server/final_stage_refusal.h"
#include "server/new_player_protection.h"
#include "server/server_send.h"

namespace lc {
namespace {

TalentList TalentsOf(const WorldState& world, int province) {
    TalentList list;
    for (const GameEntity& general : world.roster) {
        const int owner = general.GetOwner();
        if (general.GetSeries() != province || !world.playerTable.Contains(owner) || general.GetMapX() > 0) continue;
        const PlayerRecord& player = world.playerTable[owner];
        if (!player.clientAddress.empty()) continue;
        const std::string mark = UnderNewPlayerProtection(world, player) ? "_新人@保护" : "_" + player.nickname;
        list.entries.push_back({general.GetName() + mark, general.GetId()});
        if (static_cast<int>(list.entries.size()) >= kMaxTalents) break;
    }
    return list;
}

}  // namespace

void SendTalentList(Game& game, const std::string& replyAddress, int x, int y) {
    std::lock_guard lock(game.world.worldMutex);
    const WorldState& world = game.world;
    const MapCell* cell = CellAt(world.mapGrid, x, y);
    if (cell == nullptr) return;
    if (world.serverState.finalStage != 0)
        SendTo(game, replyAddress, FinalStageRefusal(world));
    else
        SendTo(game, replyAddress, TalentsOf(world, cell->GetProvince()));
}

void AnswerTalentListQuery(Game& game, const std::string& text, const std::string& sender) {
    if (const auto query = ReadMessage<TalentListQuery>(text)) SendTalentList(game, sender, query->x, query->y);
}

}  // namespace lc
