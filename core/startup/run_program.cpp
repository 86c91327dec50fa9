#include "core/startup/run_program.h"

#include "core/game.h"
#include "core/startup/on_menu_quit.h"
#include "core/startup/on_window_created.h"

namespace lc {

void ConnectWindowEvents(Game& game) {
    game.platform.window.events.menuChosen = [&game](const std::string& caption) {
        if (caption == "退出游戏(&X)") OnMenuQuit(game);
    };
}

int RunProgram(Platform& platform, const std::function<void()>& showWindow, const std::function<void()>& runLoop) {
    Game game(platform);
    ConnectWindowEvents(game);
    ProgramHooks hooks;
    hooks.makeSoundDevice = platform.makeSoundDevice;
    hooks.loadWindow = [&](World&) {
        showWindow();
        OnWindowCreated(game);
    };
    hooks.runLoop = [&](World&) { runLoop(); };
    return ProgramEntry(game.world, hooks);
}

}  // namespace lc
