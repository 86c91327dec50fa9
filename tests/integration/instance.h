#pragma once
// One instance of the program as RunProgram makes it, without its own loop: the test's loop
// serves every instance.
#include "core/game.h"
#include "app/run_program.h"
#include "platform/headless_platform.h"
#include "support/temp_folder.h"

namespace lc::testing {

struct Instance {
    // listenPort: the port its server control listens on; 0 lets the system pick a free one.
    // client: its client control, the real one unless a test brings one that wraps it.
    explicit Instance(Settings settings = {}, uint16_t listenPort = 0,
                      std::unique_ptr<TcpClientControl> client = MakeQtTcpClient())
        : headless(folder.Path(), std::move(settings), MakeQtTcpServer(), std::move(client)), game(headless.platform) {
        headless.server->SetPort(listenPort);
        RunWindowCreated(game, ConnectWindowEvents(game));
    }
    template <class Fn>
    auto Locked(Fn fn) {
        std::lock_guard lock(game.world.worldMutex);
        return fn(game.world);
    }
    TempFolder folder;
    HeadlessPlatform headless;
    Game game;
};

}  // namespace lc::testing
