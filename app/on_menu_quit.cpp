#include "app/on_menu_quit.h"

#include <cstdio>
#include <cstring>

#include "audio/sound_effects.h"
#include "client/window_close.h"
#include "core/game.h"
#include "server/server_snapshot.h"

namespace lc {

void WritePlayerConfig(Game& game) {
    const auto config = game.RunFile("config.ini");
    const WindowModel& window = game.platform.window;
    std::string nickname;
    {
        std::lock_guard lock(game.world.worldMutex);
        nickname = game.world.localPlayer.nickname;
    }
    // A config.ini that cannot be written does not hold the player back (one that another copy of
    // the program keeps to itself, a moment at most).
    game.iniWriter.Write(config, "huaxia", "name", nickname);
    game.iniWriter.Write(config, "huaxia", "musicstop", window.MenuChecked("停止(&P)") ? "真" : "假");
    game.iniWriter.Write(config, "huaxia", "chatok", window.MenuChecked("自动接受公聊(&M)") ? "真" : "假");
    // The last chance for these and for every setting kept back in this run (a machine's secret
    // that waited for another copy of the program, say).
    game.iniWriter.LastTry();
}

void OnMenuQuit(Game& game) {
    bool inBattle, isServer;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        const int state = world.localPlayer.state;
        inBattle = (state == 1 || state == 5) && !world.ownFighter.GetName().empty();
        isServer = !world.serverState.hostName.empty();
    }
    if (inBattle) {
        PlaySoundEffect(game, "warn");
        return;
    }
    Platform& platform = game.platform;
    platform.timer.SetPeriod(0);
    WritePlayerConfig(game);
    if (isServer && !SaveServerBeforeLeaving(game)) return;
    platform.window.Destroy();
}

int QuitOnSignal(Game& game, int signal, bool startedUp) {
    if (!startedUp) {
        // Written now, config.ini would lose the player's nickname and marks.
        std::fprintf(stderr, "liecheng: SIG%s during start-up: nothing to save\n", sigabbrev_np(signal));
        game.platform.window.Destroy();
        return 0;
    }
    bool isServer;
    {
        std::lock_guard lock(game.world.worldMutex);
        isServer = !game.world.serverState.hostName.empty();
    }
    game.platform.timer.SetPeriod(0);
    // The program may end at once after this: the machine's secrets that still wait are written
    // with the player's settings.
    WritePlayerConfig(game);
    int exitCode = 0;
    if (isServer) {
        const std::string file = SnapshotFile(game).string();
        if (SaveServerNow(game)) {
            std::fprintf(stderr, "liecheng: SIG%s: the server's snapshot is saved in %s\n", sigabbrev_np(signal), file.c_str());
        } else {
            std::fprintf(stderr, "liecheng: SIG%s: the server's snapshot could not be written to %s\n", sigabbrev_np(signal),
                         file.c_str());
            exitCode = 1;
        }
    }
    game.platform.window.Destroy();
    return exitCode;
}

}  // namespace lc
