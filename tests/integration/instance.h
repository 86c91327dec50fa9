#pragma once
// One instance of the program as RunProgram makes it, without its own loop: the test's loop
// serves every instance.
#include "core/game.h"
#include "app/run_program.h"
#include "platform/headless_platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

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

// The row of the selection list whose text starts with the text; 0 when none.
inline int RowStartingWith(WindowModel& window, const std::string& text) {
    for (int row = 1; row < window.ItemCount(Control::SelectionList); ++row)
        if (window.ItemText(Control::SelectionList, row).starts_with(text)) return row;
    return 0;
}

inline void PressEnterOnRow(Instance& i, int row) {
    i.headless.window.SetCurrent(Control::SelectionList, row);
    ASSERT_TRUE(i.headless.window.PressKey(Control::SelectionList, vk::kReturn));
}

// Lets the request throttle of a player run out.
inline void WaitOutBusy(Instance& i) {
    while (i.Locked([](World& w) { return w.localPlayer.busy; }) > 0) i.headless.timer.Tick();
}

}  // namespace lc::testing
