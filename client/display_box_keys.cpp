#include "client/display_box_keys.h"

#include "actions/stance.h"
#include "audio/sound_effects.h"
#include "battle/taunts.h"
#include "battle/turn_outcome.h"
#include "battle/withdrawal.h"
#include "client/announcements.h"
#include "shell/fight_state.h"
#include "client/on_menu_manual.h"
#include "client/public_chat.h"
#include "client/window_tray.h"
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

// Turns the page of the log being read and shows it; the new page stays even when the request
// is refused, for the next key.
bool TurnLogPage(Game& game, int keyCode, int modifiers, void (*show)(Game&)) {
    {
        std::lock_guard lock(game.world.worldMutex);
        const std::optional<int> page = TurnedLogPage(game.world.logPage, keyCode, modifiers);
        if (!page) return false;
        game.world.logPage = *page;
    }
    show(game);
    return true;
}

}  // namespace

std::optional<int> TurnedLogPage(int page, int keyCode, int modifiers) {
    if (keyCode == vk::kPrior && modifiers == 0) return page + 1;
    if (keyCode == vk::kNext && modifiers == 0) return page == 0 ? 0 : page - 1;
    if (keyCode == vk::kEnd && modifiers == kModCtrl) return 0;
    if (keyCode == vk::kHome && modifiers == kModCtrl) return -1;
    return std::nullopt;
}

void OnDisplayBoxKeyPressed(Game& game, int keyCode, int modifiers) {
    int listMode, state, generals;
    bool isServer;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        listMode = world.listMode;
        state = world.localPlayer.state;
        generals = world.ownGenerals.Count();
        isServer = !world.serverState.hostName.empty();
    }
    const bool fighting = IsInFight(state);
    const bool plain = modifiers == 0;
    if (keyCode == vk::kEscape && plain) {
        if (isServer)
            HideWindowInTray(game);
        else if (generals >= 1 && !fighting)
            CycleStance(game);
        else if (listMode == ListMode::TurnRunning)
            AttemptFlight(game);
        else if (fighting && (listMode == ListMode::AfterBattle || listMode == ListMode::Generals))
            WithdrawFromBattle(game, 0);
        return;
    }
    if (IsTauntKey(keyCode, modifiers) && state == 1) {
        SendBattleTaunt(game, modifiers, keyCode);
        return;
    }
    if (listMode == ListMode::NewsPages && TurnLogPage(game, keyCode, modifiers, ShowAnnouncements)) return;
    if (listMode == ListMode::Welcome && plain && keyCode == vk::kReturn) {
        BeginGame(game);
        return;
    }
    if (listMode == ListMode::Welcome && plain && keyCode == vk::kSpace) {
        OnMenuManual(game);
        return;
    }
    if (listMode == ListMode::ChatPages) TurnLogPage(game, keyCode, modifiers, ShowChatLog);
}

}  // namespace lc
