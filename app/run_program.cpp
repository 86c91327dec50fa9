#include "app/run_program.h"

#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/on_menu_quit.h"
#include "app/on_window_created.h"
#include "app/quit_signals.h"
#include "client/connect_client_shell.h"
#include "core/game.h"
#include "platform/runtime_error.h"
#include "server/server_events.h"
#include "server/server_start.h"

namespace lc {
namespace {

// An unattended host: past the welcome screen at once, and the server built with the limit of
// the settings.
void HostUnattended(Game& game) {
    const int limit = game.platform.settings.hostPlayers;
    if (limit == 0) return;
    WindowModel& window = game.platform.window;
    for (const char* menu : {"文件(&F)", "设置(&S)"}) window.SetMenuEnabled(menu, true);
    if (BuildServerUnattended(game, limit))
        std::fprintf(stderr, "liecheng: hosting a server for %d players on port %u\n", limit,
                     static_cast<unsigned>(game.platform.server.Port()));
    else
        std::fprintf(stderr, "liecheng: no server: port %u cannot take connections\n",
                     static_cast<unsigned>(game.platform.server.Port()));
}

}  // namespace

std::function<void()> ConnectWindowEvents(Game& game) {
    ConnectClientShell(game, [&game] { OnMenuQuit(game); }, WritePlayerConfig);
    // Every instance listens from the start; a taken port leaves it a client only. No message
    // is handled while start-up still fills the world.
    return ConnectServerControlDuringStartUp(game);
}

void RunWindowCreated(Game& game, const std::function<void()>& letMessagesIn) {
    GuardEvent([&] { OnWindowCreated(game, [&game] { GuardEvent([&] { HostUnattended(game); }); }); });
    letMessagesIn();
}

int RunProgram(Platform& platform, const std::function<void()>& showWindow, const std::function<void()>& runLoop,
               bool endOnSignals) {
    Game game(platform);
    const std::function<void()> letMessagesIn = ConnectWindowEvents(game);
    std::optional<int> signalExit;
    ProgramHooks hooks;
    hooks.makeSoundDevice = platform.makeSoundDevice;
    hooks.loadWindow = [&](World&) {
        showWindow();
        RunWindowCreated(game, letMessagesIn);
    };
    hooks.runLoop = [&](World&) {
        std::optional<QuitSignals> quitSignals;
        if (endOnSignals)
            quitSignals.emplace([&](int signal) {
                if (signalExit) return;  // already ending
                signalExit = 1;
                GuardEvent([&] { signalExit = QuitOnSignal(game, signal); });
                // Inside a box's own loop the window's end would not end the program, and the
                // code that opened the box would go on: end here, the saving done.
                if (QThread::currentThread()->loopLevel() > 1) {
                    std::fflush(nullptr);
                    std::_Exit(*signalExit);
                }
            });
        runLoop();
    };
    const int exitCode = ProgramEntry(game.world, hooks);
    return signalExit.value_or(exitCode);
}

}  // namespace lc
