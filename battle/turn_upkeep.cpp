#include "battle/turn_upkeep.h"

#include "core/game.h"
#include "core/list_mode.h"
#include "data/action_rules.h"
#include "data/armour_upkeep.h"
#include "data/item_table.h"
#include "data/table_lookup.h"
#include "platform/text.h"

namespace lc {
namespace {

constexpr int kTurnPeriodMs = 1000;
constexpr int kExtraActionsPerTurn = 3;

std::string Modifier(int value) { return value > 0 ? "加" + Dec(value) : "减" + Dec(-value); }

}  // namespace

void ApplyTurnUpkeep(Game& game) {
    game.platform.timer.SetPeriod(kTurnPeriodMs);
    std::lock_guard lock(game.world.worldMutex);
    World& world = game.world;
    world.localPlayer.lastActionTime = world.gameClock;
    world.ownFighter.SetExtraActions(kExtraActionsPerTurn);
    RunUpkeep(world.ownFighter, FindById(world.armourTable, world.ownFighter.GetArmourAt(1)));
    RunUpkeep(world.enemyFighter, nullptr);
}

std::string SkillPrompt(const WorldState& world) {
    const GameEntity& f = world.ownFighter;
    std::string text = f.GetName();
    if (f.GetParalysis() > 0) text += "，麻蔽";
    if (f.GetStun() > 0) text += "，眩晕";
    if (f.GetPoison() > 0) text += "，中毒";
    return text + "，目前体力" + Dec(f.GetHp()) + "，带兵" + Dec(f.GetTroops()) + "，请选择本回合使用的技能：";
}

std::vector<std::string> SkillMenuLines(const WorldState& world) {
    const GameEntity& f = world.ownFighter;
    std::vector<std::string> lines;
    for (int i = 1; i <= world.ownActionMenu.Count(); ++i) {
        const GameEntity& entry = world.ownActionMenu[i];
        std::string line = Dec(i) + "、" + entry.GetName();
        switch (entry.GetCategory()) {
            case kActionCategoryAttack:
                if (f.GetForceChange() != 0) line += "，武力" + Modifier(f.GetForceChange());
                if (i != 1 && f.GetParalysis() > 0) line += "，无法攻击";
                break;
            case kActionCategoryStratagem:
                if (f.GetStrategyChange() != 0) line += "，计策威力" + Modifier(f.GetStrategyChange());
                if (f.GetStun() > 0) line += "，无法施展";
                break;
            case kActionCategoryTroops:
                if (f.GetMorale() != 0) line += "，士气" + Modifier(f.GetMorale());
                if (f.GetConfusion() > 0) line += "，混乱中";
                break;
            default: break;
        }
        if (entry.GetKindCode() == kItemKindCode) line += "，剩余" + Dec(entry.GetTroops()) + "次";
        lines.push_back(std::move(line));
    }
    return lines;
}

void ShowSkillMenu(Game& game) {
    std::vector<ListItem> items;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        items.push_back({SkillPrompt(world), 0});
        const std::vector<std::string> lines = SkillMenuLines(world);
        for (int i = 1; i <= world.ownActionMenu.Count(); ++i)
            items.push_back({lines[i - 1], world.ownActionMenu[i].GetId()});
        world.listMode = ListMode::BattleActions;
    }
    WindowModel& window = game.platform.window;
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetEnabled(Control::SelectionList, true);
    window.SetFocus(Control::SelectionList);
}

}  // namespace lc
