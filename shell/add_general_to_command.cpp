#include "shell/add_general_to_command.h"

#include "audio/sound_effects.h"
#include "shell/cell_name.h"
#include "shell/own_generals_list.h"
#include "shell/start_playing.h"
#include "core/game.h"

namespace lc {

void AddGeneralToCommand(Game& game, int general, bool lured, int x, int y) {
    int count;
    std::string name, title, cellName;
    int voice;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (!world.roster.Contains(general)) return;
        GameEntity copy = world.roster[general].Clone();
        if (lured) {
            copy.SetMapX(0);
            copy.SetMapY(0);
            copy.SetHp(1);
            copy.SetTroops(0);
        } else {
            copy.SetHp(copy.GetMaxHp());
            copy.SetTroops(copy.GetCommand() * 100);
            world.profile.SetGeneralCount(world.profile.GetGeneralCount() + 1);
            if (x <= 0) {
                x = world.profile.GetMapX();
                y = world.profile.GetMapY();
            }
            cellName = CellNameAt(world, x, y);
        }
        name = copy.GetName();
        voice = copy.GetKindCode();
        world.ownGenerals.Append(std::move(copy));
        count = world.ownGenerals.Count();
        title = world.profile.GetTitle();
    }
    if (count > 1) PlaySoundEffect(game, "findok");
    PlaySoundEffect(game, "p" + std::to_string(voice) + "_hey");

    std::string text;
    if (count == 1) {
        StartPlaying(game);
        text = "连接服务器成功！\r\n现在开始招揽你的" + title + "人物吧！\r\n";
    }
    if (!lured) text += "你在" + cellName + "找到了" + name + "，从此" + name + "归入你的帐下听令！";
    WindowModel& window = game.platform.window;
    if (count == 1) {
        text += "\r\n按TAB键可回到武将列表。";
        window.SetEnabled(Control::DisplayBox, true);
        window.SetEnabled(Control::SelectionList, true);
    }
    ShowOwnGeneralsList(game);
    // The display box keeps the focus, so that its text is read first; its hint leads to the list.
    window.SetText(Control::DisplayBox, text);
    window.SetFocus(Control::DisplayBox);
}

}  // namespace lc
