#include "app/run_program.h"

#include "client/connect_client_shell.h"
#include "core/game.h"
#include "app/on_menu_quit.h"
#include "app/on_window_created.h"
#include "platform/runtime_error.h"
#include "server/server_events.h"

namespace lc {

std::function<void()> ConnectWindowEvents(Game& game) {
    ConnectClientShell(game, [&game] { OnMenuQuit(game); }, WritePlayerConfig);
    // Every instance listens from the start; a taken port leaves it a client only. No message
    // is handled while start-up still fills the world.
    return ConnectServerControlDuringStartUp(game);
}

void RunWindowCreated(Game& game, const std::function<void()>& letMessagesIn) {
    GuardEvent([&] { OnWindowCreated(game); });
    letMessagesIn();
}

int RunProgram(Platform& platform, const std::function<void()>& showWindow, const std::function<void()>& runLoop) {
    Game game(platform);
    const std::function<void()> letMessagesIn = ConnectWindowEvents(game);
    ProgramHooks hooks;
    hooks.makeSoundDevice = platform.makeSoundDevice;
    hooks.loadWindow = [&](World&) {
        showWindow();
        RunWindowCreated(game, letMessagesIn);
    };
    hooks.runLoop = [&](World&) { runLoop(); };
    return ProgramEntry(game.world, hooks);
}

}  // namespace lc
