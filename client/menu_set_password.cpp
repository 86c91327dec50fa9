#include "client/menu_set_password.h"

#include "audio/sound_effects.h"
#include "client/outside_game.h"
#include "client/request_turn.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "protocol/wire_messages.h"
#include "shell/show_in_display_box.h"

namespace lc {

namespace {

// Nothing was sent, so nothing holds the next request back.
void CancelSetPassword(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.busy = 0;
    }
    AppendToDisplayBox(game.platform.window, "您取消了设置密码，密码没有改变。密码须为4-10个字符，两次输入必须相同。",
                       AppendedLine::FocusTaken);
}

bool HasSpaceAtAnEnd(const std::string& password) {
    return !password.empty() && (password.front() == ' ' || password.back() == ' ');
}

}  // namespace

bool IsValidPassword(const std::string& password) {
    return password.size() >= 4 && password.size() <= 10 && !HasSpaceAtAnEnd(password);
}

void OnMenuSetPassword(Game& game) {
    // Outside a game no server keeps the password: it would be lost without a word.
    if (RefusedOutsideGame(game)) return;
    int listMode;
    {
        std::lock_guard lock(game.world.worldMutex);
        listMode = game.world.listMode;
    }
    if (listMode == ListMode::BattleActions || listMode == ListMode::TurnRunning) {
        PlaySoundEffect(game, "ban");
        return;
    }
    if (!TakeRequestTurn(game)) return;
    Dialogs& dialogs = game.platform.dialogs;
    std::optional<std::string> first, second;
    // The boxes come back until the two answers form a valid password; Cancel in either leaves.
    do {
        first = dialogs.AskText("请输入密码（4-10个字符）\r\n在您重新登录服务器并要获取先前的游戏记录时需要输入密码。",
                                "设置密码", "", true);
        if (first) second = dialogs.AskText("请再次输入密码：", "确认密码", "", true);
        if (!first || !second) {
            CancelSetPassword(game);
            return;
        }
        if (*first == *second && HasSpaceAtAnEnd(*first))
            dialogs.ShowMessage("密码的开头和结尾不能是空格，请重新输入。", "设置密码");
    } while (*first != *second || !IsValidPassword(*first));
    int self;
    {
        std::lock_guard lock(game.world.worldMutex);
        PlayerRecord& me = game.world.localPlayer;
        me.busy = 2;  // counted from the report, not from the first box
        self = me.playerId;
    }
    game.platform.client.Send(WriteMessage(SetPasswordReport{self, *first}));
}

}  // namespace lc
