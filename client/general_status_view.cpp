#include "client/general_status_view.h"

#include "shell/show_in_display_box.h"
#include "shell/vocabulary_text.h"
#include "core/game.h"
#include "data/table_lookup.h"
#include "platform/text.h"

namespace lc {
namespace {

// An id outside its table reads as a blank record: empty names and zero values.
const GameEntity& RecordOrBlank(const EntityArray& table, int id, const GameEntity& blank) {
    const GameEntity* record = FindById(table, id);
    return record ? *record : blank;
}

std::string StatusText(const World& world, const GameEntity& g) {
    const GameEntity blank;
    std::string text = g.GetName() + "：\r\n" + g.GetDescription() + "\r\n";
    text += "所属：" + WordAt(world.factionNames, g.GetFaction()) + "，官阶：" + Dec(g.GetLevel()) + "级，\r\n";
    text += "体力：" + Dec(g.GetHp()) + "/" + Dec(g.GetMaxHp()) + "，兵力：" + Dec(g.GetTroops()) + "/" +
            Dec(g.GetCommand() * 100LL) + "，\r\n";
    text += "武力：" + Dec(g.GetForce()) + "，谋略：" + Dec(g.GetStrategy()) + "，学识：" + Dec(g.GetLearning()) + "，\r\n";
    text += "速度：" + Dec(g.GetSpeed()) + "，忠诚：" + Dec(g.GetLoyalty()) + "，威望:" + Dec(g.GetPrestige()) + "，\r\n";
    text += "招式：" + Dec(g.GetMoveCount()) + "，特技：";
    if (g.GetSkillCount() == 0) text += "无。";
    for (int skill : g.Skills()) text += RecordOrBlank(world.skillTable, skill, blank).GetName() + "，";
    const GameEntity& w = RecordOrBlank(world.weaponTable, g.GetWeaponAt(), blank);
    text += "\r\n武器：" + w.GetName() + "，" + WordAt(world.weaponClassNames, w.GetCategory()) +
            WordAt(world.formNames, w.GetSeries()) + "，武力+" + Dec(w.GetForce()) + "，计策+" + Dec(w.GetStrategy()) +
            "，" + w.GetDescription() + "\r\n";
    const GameEntity& a = RecordOrBlank(world.armourTable, g.GetArmourAt(), blank);
    text += "防具：" + a.GetName() + "，" + WordAt(world.formNames, a.GetSeries()) + "，防武将" +
            Dec(a.GetGeneralDefence()) + "，防士兵" + Dec(a.GetTroopDefence()) + "。";
    return text;
}

}  // namespace

void ShowGeneralStatus(Game& game, int index) {
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        if (!world.ownGenerals.Contains(index)) return;
        text = StatusText(world, world.ownGenerals[index]);
    }
    ShowInDisplayBox(game, text);
}

}  // namespace lc
