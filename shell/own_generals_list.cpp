#include "shell/own_generals_list.h"

#include "shell/cell_name.h"
#include "shell/fight_state.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"
#include "roster/general_table.h"

namespace lc {
namespace {

std::string GeneralLine(const World& world, int number, const GameEntity& g) {
    std::string line = Dec(number) + "、" + g.GetName() + "，";
    if (IsLordInPlay(g)) line += "主公，";
    if (g.GetMapX() > 0) line += CellNameAt(world, g.GetMapX(), g.GetMapY()) + "，";
    line += "HP" + Dec(g.GetHp()) + "/" + Dec(g.GetMaxHp()) + "，带兵" + Dec(g.GetTroops()) + "/" +
            Dec(g.GetCommand() * 100LL) + "人，威望" + Dec(g.GetPrestige()) + "。";
    return line;
}

}  // namespace

void ShowOwnGeneralsList(Game& game) {
    std::vector<ListItem> items(1);
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const PlayerRecord& me = world.localPlayer;
        const bool fighting = IsInFight(me.state);
        int listed = 0;
        for (int i = 1; i <= world.ownGenerals.Count(); ++i) {
            GameEntity& g = world.ownGenerals[i];
            if (fighting && (g.GetMapX() != me.battleCityX || g.GetMapY() != me.battleCityY)) continue;
            ++listed;
            items.push_back({GeneralLine(world, listed, g), i});
            g.SetListPosition(i);
        }
        items[0].text = "共有" + Dec(listed) + "名将领，黄金" + Dec(world.profile.GetGold()) + "两，按空格查看信息，" +
                        (fighting ? "按回车键出战！" : "按回车键进行操作");
        world.listMode = ListMode::Generals;
    }
    WindowModel& window = game.platform.window;
    window.SetEnabled(Control::MoveList, false);
    window.SetEnabled(Control::SelectionList, true);
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetFocus(Control::SelectionList);
}

}  // namespace lc
