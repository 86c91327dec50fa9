#include "server/look_and_move.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/game.h"
#include "server/admission/new_games.h"
#include "server/player_reports.h"
#include "server/server_logs.h"
#include "data/map_grid.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// A player whose army power is at most this counts as new and pays no toll.
constexpr int kNewPlayerPower = 50;

// The owner's record, or nullptr for a free cell or an owner index the table does not hold
// (a damaged snapshot must not reach past the table).
PlayerRecord* OwnerOf(WorldState& world, const MapCell& cell) {
    const int owner = cell.GetOwner();
    return world.playerTable.Contains(owner) ? &world.playerTable[owner] : nullptr;
}

// "执行任务的" for a mover on cheap-toll steps, then "新人" for a new player.
std::string ArrivalPrefix(bool cheapToll, int armyPower) {
    std::string prefix;
    if (cheapToll) prefix += "执行任务的";
    if (armyPower <= kNewPlayerPower) prefix += "新人";
    return prefix;
}

}  // namespace

bool TollApplies(const MapCell& cell, int armyPower) { return TakesToll(cell) && armyPower > kNewPlayerPower; }

int TollDue(const MapCell& cell, int armyPower, bool cheapToll, int moverGold) {
    if (!TollApplies(cell, armyPower)) return 0;
    const int toll = cheapToll ? 1 : cell.GetToll();
    return std::clamp(toll, 0, std::max(moverGold, 0));
}

void LookOrMoveToSquare(Game& game, const std::string& replyAddress, int playerIndex, int xy, bool isMove,
                        int taskFlag, int armyPower) {
    std::vector<std::pair<std::string, std::string>> sends;  // address, message
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const int x = xy / 10;
        const int y = xy % 10;
        const MapCell* cell = CellAt(world.mapGrid, x, y);
        if (cell == nullptr) {
            sends.emplace_back(replyAddress, WriteMessage(PlaySound{"barrier"}));
        } else if (isMove && !world.playerTable.Contains(playerIndex)) {
            return;
        } else {
            PlayerRecord* owner = OwnerOf(world, *cell);
            const int ownerIndex = owner != nullptr ? cell->GetOwner() : 0;
            if (isMove) {
                NotePlayed(game.world, playerIndex);
                PlayerRecord& mover = world.playerTable[playerIndex];
                mover.mapX = x;
                mover.mapY = y;
                if (owner != nullptr && ownerIndex != playerIndex) {
                    const bool cheapToll = taskFlag != 0;
                    const int toll = TollDue(*cell, armyPower, cheapToll, mover.gold);
                    mover.gold -= toll;
                    CreditGold(*owner, toll);
                    const std::string prefix = ArrivalPrefix(cheapToll, armyPower);
                    // Nothing paid is nothing to tell the owner: newcomers would flood him with it.
                    if (toll > 0 && !owner->clientAddress.empty())
                        sends.emplace_back(owner->clientAddress,
                                           WriteMessage(TollReceived{x, y, toll, prefix + mover.nickname}));
                    AppendNews(world, prefix + mover.nickname + "来到了" + owner->nickname + "的" +
                                                     cell->GetName() + "。");
                } else {
                    AppendNews(world, mover.nickname + "来到了" + cell->GetName() + "。");
                }
            }
            CellReport report;
            report.cellId = CellIdOf(x, y);
            report.ownerIndex = ownerIndex;
            report.toll = cell->GetToll();
            report.cellValue = cell->GetCellValue();
            report.defence = cell->GetDefence();
            if (owner != nullptr) report.ownerText = owner->nickname + "_占领";
            sends.emplace_back(replyAddress, isMove ? WriteMessage(MoveResult{report}) : WriteMessage(CellView{report}));
        }
    }
    for (const auto& [address, message] : sends) game.platform.server.Send(address, message);
}

}  // namespace lc
