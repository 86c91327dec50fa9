#include "client/display_box_keys.h"

#include "audio/sound_effects.h"
#include "client/on_menu_manual.h"
#include "core/game.h"
#include "core/list_mode.h"

namespace lc {
namespace {

// Enter on the welcome screen: the menus open and nothing is active yet.
void BeginGame(Game& game) {
    PlaySoundEffect(game, "begin");
    WindowModel& window = game.platform.window;
    for (const char* menu : {"文件(&F)", "互动(&D)", "查看(&V)", "设置(&S)"}) window.SetMenuEnabled(menu, true);
    std::string title;
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.listMode = ListMode::Idle;
        title = game.world.profile.GetTitle();
    }
    window.SetFocus(Control::SelectionList);
    window.SetText(Control::DisplayBox,
                   "开始游戏！\r\n你可以按ALT展开游戏菜单，按下光标键选择一项并进入" + title + "！");
    window.SetFocus(Control::DisplayBox);
}

}  // namespace

void OnDisplayBoxKeyPressed(Game& game, int keyCode, int modifiers) {
    int listMode;
    {
        std::lock_guard lock(game.world.worldMutex);
        listMode = game.world.listMode;
    }
    if (modifiers != 0 || listMode != ListMode::Welcome) return;
    if (keyCode == vk::kReturn)
        BeginGame(game);
    else if (keyCode == vk::kSpace)
        OnMenuManual(game);
}

}  // namespace lc
