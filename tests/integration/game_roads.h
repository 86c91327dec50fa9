#pragma once
// The roads into a game that several tests walk: a host builds its server through the menu; a
// player joins it with a new game.
#include <gtest/gtest.h>

#include <string>

#include "instance.h"
#include "support/event_loop.h"

namespace lc::testing {

// A server for 15 players built through its menu, past the welcome screen. Its port.
inline int BuildServer(Instance& host) {
    EXPECT_TRUE(host.headless.window.PressKey(Control::DisplayBox, vk::kReturn));  // past the welcome screen
    host.headless.dialogs.QueueText("15");  // the player limit
    host.headless.dialogs.QueueButton(DialogButton::Ok);  // the address box
    EXPECT_TRUE(host.headless.window.ChooseMenu("建立服务器(&S)"));
    return host.headless.server->Port();
}

// A new player joins the server on 127.0.0.1 and waits for his lord. True once he has him.
// Each player plays on a machine of his own: a server takes one new game per machine.
inline bool JoinWithNewGame(Instance& player, const std::string& nickname) {
    player.Locked([&](World& w) {
        w.diskInfo.serial = "DISK-" + nickname;
        return 0;
    });
    WindowModel& window = player.headless.window;
    // Start-up ends once the community site's announcement came, when a site is set.
    if (!RunUntil([&] { return window.Enabled(Control::DisplayBox); })) return false;
    if (!window.PressKey(Control::DisplayBox, vk::kReturn)) return false;
    player.headless.dialogs.QueueText(nickname);
    player.headless.dialogs.QueueText("127.0.0.1");
    if (!window.ChooseMenu("新游戏_首次连接服务器(&N)")) return false;
    return RunUntil([&] { return player.Locked([](World& w) { return w.ownGenerals.Count(); }) == 1; });
}

inline Settings OnPort(int port) {
    Settings settings;
    settings.port = port;
    return settings;
}

}  // namespace lc::testing
