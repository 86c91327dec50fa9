/*
 * Binds the game's window and server events, then runs the program entry on the caller's services.
 * The hooks it builds show the window, run the start-up sequence and run the loop.
 */
#include "core/startup/run_program.h"

#include "client/connect_client_shell.h"
#include "core/game.h"
#include "core/startup/on_menu_quit.h"
#include "core/startup/on_window_created.h"
#include "server/server_events.h"

namespace lc {

void ConnectWindowEvents(Game& game) {
    ConnectClientShell(game, [&game] { OnMenuQuit(game); }, WritePlayerConfig);
    // Every instance listens from the start; a taken port leaves it a client only.
    ConnectServerControl(game);
}

int RunProgram(Platform& platform, const std::function<void()>& showWindow, const std::function<void()>& runLoop) {
    Game game(platform);
    ConnectWindowEvents(game);
    ProgramHooks hooks;
    hooks.makeSoundDevice = platform.makeSoundDevice;
    // The lambdas capture game and the caller's callbacks by reference. That holds only because
    // ProgramEntry calls them before RunProgram returns.
    hooks.loadWindow = [&](World&) {
        showWindow();
        OnWindowCreated(game);
    };
    hooks.runLoop = [&](World&) { runLoop(); };
    return ProgramEntry(game.world, hooks);
}

}  // namespace lc
