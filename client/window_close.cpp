#include "client/window_close.h"

#include "audio/sound_effects.h"
#include "shell/fight_state.h"
#include "core/game.h"
#include "platform/ini_file.h"
#include "server/server_snapshot.h"

namespace lc {

bool OnWindowCanClose(Game& game, const std::function<void(Game&)>& writePlayerConfig) {
    bool fighting, isServer;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        fighting = IsInFight(world.localPlayer.state) && !world.ownFighter.GetName().empty();
        isServer = !world.serverState.hostName.empty();
    }
    if (fighting) {
        PlaySoundEffect(game, "warn");
        return false;
    }
    Dialogs& dialogs = game.platform.dialogs;
    if (!dialogs.AskOkCancel("确定要退出游戏吗？", "是否退出")) return false;
    if (writePlayerConfig) writePlayerConfig(game);
    if (!isServer) return true;
    const DialogButton choice = dialogs.AskYesNoCancel(
        "您现在已建立了服务器，退出游戏将造成所有玩家断线并结束游戏，确定要退出游戏并销毁服务器吗？\r\n"
        "选‘是’退出并销毁所有玩家记录，选‘否’退出但不消毁玩家记录，选 ‘取消’不退出。",
        "确定销毁服务器", DialogButton::No);
    if (choice == DialogButton::Yes) {
        game.platform.timer.SetPeriod(0);
        // A save still writing would bring the records back after the file is emptied.
        WaitForSaveThread(game.world, 1000);
        // An emptied snapshot restores nothing when a server is built here again.
        WriteFileAtomically(SnapshotFile(game), "");
        return true;
    }
    if (choice == DialogButton::No) {
        game.platform.timer.SetPeriod(0);
        return SaveServerBeforeLeaving(game);
    }
    return false;
}

bool SaveServerNow(Game& game) {
    // A periodic save may still be writing; a late one does not hold the program back.
    WaitForSaveThread(game.world, 1000);
    return SaveServerState(game);
}

bool SaveServerBeforeLeaving(Game& game) {
    if (SaveServerNow(game)) return true;
    // The world lives only in memory: ending on a failed save loses what was played since the
    // last good one, so the host decides, and may mend the file and try again.
    if (game.platform.dialogs.AskYesNo("服务器存档无法写入" + SnapshotFile(game).filename().string() +
                                           "，自上次存档以来的战况将会丢失。\r\n仍然要退出吗？",
                                       "存档失败"))
        return true;
    game.platform.timer.SetPeriod(1000);
    return false;
}

}  // namespace lc
