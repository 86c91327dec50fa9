#include "app/run_program.h"

#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "app/on_menu_quit.h"
#include "app/on_window_created.h"
#include "app/quit_signals.h"
#include "client/connect_client_shell.h"
#include "core/game.h"
#include "platform/runtime_error.h"
#include "server/server_events.h"

namespace lc {

std::function<void()> ConnectWindowEvents(Game& game) {
    ConnectClientShell(game, [&game] { OnMenuQuit(game); }, WritePlayerConfig);
    // Every instance listens from the start; a taken port leaves it a client only. No message
    // is handled while start-up still fills the world.
    return ConnectServerControlDuringStartUp(game);
}

void RunWindowCreated(Game& game, const std::function<void()>& letMessagesIn, std::function<void()> startedUp) {
    GuardEvent([&] { OnWindowCreated(game, std::move(startedUp)); });
    letMessagesIn();
}

int RunProgram(Platform& platform, const std::function<void()>& showWindow, const std::function<void()>& runLoop,
               bool endOnSignals) {
    Game game(platform);
    std::optional<int> signalExit;
    bool startedUp = false, looping = false;
    // Caught before the window exists, so that a signal at the welcome box ends the program too.
    std::optional<QuitSignals> quitSignals;
    if (endOnSignals)
        quitSignals.emplace([&](int signal) {
            if (signalExit) return;  // already ending
            signalExit = 1;
            GuardEvent([&] { signalExit = QuitOnSignal(game, signal, startedUp); });
            // Inside a box's own loop (the welcome box runs before the program's loop) the
            // window's end would not end the program, and the code that opened the box would go
            // on: end here, the saving done.
            if (QThread::currentThread()->loopLevel() > (looping ? 1 : 0)) {
                std::fflush(nullptr);
                std::_Exit(*signalExit);
            }
        });
    const std::function<void()> letMessagesIn = ConnectWindowEvents(game);
    ProgramHooks hooks;
    hooks.makeSoundDevice = platform.makeSoundDevice;
    hooks.loadWindow = [&](World&) {
        showWindow();
        RunWindowCreated(game, letMessagesIn, [&startedUp] { startedUp = true; });
    };
    hooks.runLoop = [&](World&) {
        looping = true;
        runLoop();
    };
    const int exitCode = ProgramEntry(game.world, hooks);
    return signalExit.value_or(exitCode);
}

}  // namespace lc
