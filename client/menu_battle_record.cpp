#include "client/menu_battle_record.h"

#include "audio/sound_effects.h"
#include "battle/battle_status.h"
#include "shell/army_power.h"
#include "shell/fight_state.h"
#include "shell/show_in_display_box.h"
#include "core/game.h"
#include "platform/text.h"

namespace lc {

std::string BattleRecordText(const WorldState& world) {
    const PlayerRecord& me = world.localPlayer;
    std::string text = me.nickname + "总共得分" + Dec(world.profile.GetScore()) + "，黄金" + Dec(world.profile.GetGold()) + "两。\r\n";
    if (ComputeArmyPower(world) <= 50) text += "现在处于新人状态。\r\n";
    text += "帐下共有" + Dec(world.ownGenerals.Count()) + "名将士。\r\n";
    if (!world.currentTask.GetName().empty()) {
        text += "当前任务：" + world.currentTask.GetDescription();
        if (world.currentTask.GetStatus() == 1) text += "已完成。";
        if (world.currentTask.GetStatus() == -1) text += "已失败";
        text += "\r\n";
    }
    if (!world.ownItems.Empty()) {
        text += "当前拥有以下道具：\r\n";
        for (const GameEntity& item : world.ownItems) text += Dec(item.GetLevel()) + "级" + item.GetName() + "，";
    }
    if (!world.foundScraps.Empty()) {
        text += "在战场上共搜寻到以下物品：\r\n";
        for (const GameEntity& scrap : world.foundScraps) text += scrap.GetName() + "，";
    }
    text += "\r\n一共经历了" + Dec(me.battles) + "场战役，胜仗" + Dec(me.wins) + "次，败仗" + Dec(me.losses) + "次，逃跑" +
            Dec(me.escapes) + "次，投降" + Dec(me.surrenders) + "次。\r\n";
    for (const std::string& line : me.history) text += line + "\r\n";
    return text;
}

void OnMenuBattleRecord(Game& game) {
    bool fighting, fighterOut;
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        fighting = IsInFight(world.localPlayer.state);
        fighterOut = !world.ownFighter.GetName().empty();
        if (!fighting) text = BattleRecordText(world);
    }
    if (!fighting)
        ShowInDisplayBox(game, text);
    else if (fighterOut)
        ShowBattleGeneralStatus(game, "", false);
    else
        PlaySoundEffect(game, "ban");
}

}  // namespace lc
