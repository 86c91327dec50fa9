#include "client/cell_information.h"

#include "audio/sound_effects.h"
#include "battle/task_battle.h"
#include "shell/army_power.h"
#include "core/game.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "server/look_and_move.h"
#include "protocol/wire_messages.h"

namespace lc {

void HandleCellInformation(Game& game, std::string_view message) {
    const std::string key = MessageKey(message);
    if (key == MoveResult::kKey) {
        if (const auto answer = ReadMessage<MoveResult>(message)) ApplyCellInfo(game, *answer, true);
    } else if (key == CellView::kKey) {
        if (const auto answer = ReadMessage<CellView>(message)) ApplyCellInfo(game, *answer, false);
    }
}

void ApplyCellInfo(Game& game, const CellReport& report, bool isMove) {
    const int x = report.cellId / 10;
    const int y = report.cellId % 10;
    std::string line;
    bool paidToll = false, escortRobbery = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        MapCell* cell = CellAt(world.mapGrid, x, y);
        if (cell == nullptr) return;
        cell->SetOwner(report.ownerIndex);
        cell->SetToll(report.toll);
        cell->SetCellValue(report.cellValue);
        cell->SetDefence(report.defence);
        world.localPlayer.cellX = x;
        world.localPlayer.cellY = y;
        if (isMove) {
            world.profile.SetMapX(x);
            world.profile.SetMapY(y);
            const int owner = cell->GetOwner();
            if (owner >= 1 && owner != world.localPlayer.playerId) {
                const int armyPower = ComputeArmyPower(world);
                const int gold = world.profile.GetGold();
                const int toll = TollDue(*cell, armyPower, ReadNumber(world.lowTollSteps) > 0, gold);
                paidToll = toll > 0;
                world.profile.SetGold(gold - toll);
            }
            // Every move with an escort under way meets the robbers.
            escortRobbery = world.currentTask.GetKindCode() == 5 && world.currentTask.GetStatus() == 0;
        }
        line = cell->GetName() + "：城防" + Dec(cell->GetDefence()) + "，过路费" + Dec(cell->GetToll()) + "两黄金，" +
               report.ownerText;
    }
    WindowModel& window = game.platform.window;
    window.SetEnabled(Control::SelectionList, false);
    PlaySoundEffect(game, isMove ? "move" : "change");
    if (paidToll) PlaySoundEffect(game, "money");
    window.ClearItems(Control::MoveList);
    window.AddItem(Control::MoveList, line);
    window.SetEnabled(Control::MoveList, true);
    window.SetCurrent(Control::MoveList, 0);
    window.SetFocus(Control::MoveList);
    if (escortRobbery) StartTaskBattle(game);
}

}  // namespace lc
