#include "client/window_close.h"

#include <filesystem>

#include "audio/sound_effects.h"
#include "shell/fight_state.h"
#include "core/game.h"
#include "platform/ini_file.h"
#include "server/server_snapshot.h"

namespace lc {
namespace {

// The snapshot could not be written as the host chose: he decides, and may mend the file and try
// again. Staying is the default, so that Enter loses nothing; then the game timer runs again.
bool LeaveAllTheSame(Game& game, const std::string& what, const std::string& caption) {
    if (game.platform.dialogs.AskYesNo(what + "\r\n仍然要退出吗？", caption, DialogButton::No)) return true;
    game.platform.timer.SetPeriod(1000);
    return false;
}

// An empty or missing snapshot restores nothing when a server is built here again.
bool DestroyRecords(const std::filesystem::path& snapshot) {
    std::error_code error;
    if (!std::filesystem::exists(snapshot, error) && !error) return true;
    return WriteFileAtomically(snapshot, "");
}

}  // namespace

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
        if (DestroyRecords(SnapshotFile(game))) return true;
        return LeaveAllTheSame(game,
                               "服务器存档" + SnapshotFile(game).filename().string() +
                                   "无法清空，其中的玩家记录仍在，下次在本机建立服务器时会恢复这些记录。",
                               "销毁失败");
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
    // last good one.
    return LeaveAllTheSame(game,
                           "服务器存档无法写入" + SnapshotFile(game).filename().string() + "，自上次存档以来的战况将会丢失。",
                           "存档失败");
}

}  // namespace lc
