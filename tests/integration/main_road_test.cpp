// The main road as a person walks it: a host builds a server in one instance of the program; a
// player starts a second instance, joins with a new game, gets a lord and moves one cell north.
// Both instances run in this process with their own window, dialogs and timer, over loopback.
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/list_mode.h"
#include "instance.h"
#include "support/event_loop.h"

namespace lc {
namespace {

using testing::Instance;

TEST(MainRoad, BuildAServerJoinItAndMoveOneCellNorth) {
    Instance host;
    WindowModel& hostWindow = host.headless.window;
    ASSERT_TRUE(hostWindow.PressKey(Control::DisplayBox, vk::kReturn));  // past the welcome screen
    host.headless.dialogs.QueueText("15");                               // the player limit
    host.headless.dialogs.QueueButton(DialogButton::Ok);                 // the address box
    ASSERT_TRUE(hostWindow.ChooseMenu("建立服务器(&S)"));
    ASSERT_FALSE(host.Locked([](World& w) { return w.serverState.hostName; }).empty());
    const int port = host.headless.server->Port();
    ASSERT_NE(port, 0);

    Settings playerSettings;
    playerSettings.port = port;
    Instance player(playerSettings);
    WindowModel& window = player.headless.window;
    ASSERT_TRUE(window.PressKey(Control::DisplayBox, vk::kReturn));
    player.headless.dialogs.QueueText("张三");       // nickname
    player.headless.dialogs.QueueText("127.0.0.1");  // server address
    ASSERT_TRUE(window.ChooseMenu("新游戏_首次连接服务器(&N)"));
    ASSERT_TRUE(testing::RunUntil([&] { return player.Locked([](World& w) { return w.ownGenerals.Count(); }) == 1; }));

    const int index = player.Locked([](World& w) { return w.localPlayer.playerId; });
    const int lord = player.Locked([](World& w) { return w.ownGenerals[1].GetId(); });
    EXPECT_EQ(host.Locked([&](World& w) { return w.roster[lord].GetOwner(); }), index);
    EXPECT_EQ(host.Locked([&](World& w) { return w.playerTable[index].nickname; }), "张三");
    EXPECT_EQ(player.headless.timer.Period(), 1000);

    // The player stays his thirty seconds, then moves north with Ctrl+Up in the move list.
    for (int tick = 0; tick < 31; ++tick) player.headless.timer.Tick();
    const int x = player.Locked([](World& w) { return w.profile.GetMapX(); });
    const int y = player.Locked([](World& w) { return w.profile.GetMapY(); });
    ASSERT_GE(x, 1);
    ASSERT_GE(y, 1);
    // A start corner in the north row has no cell to its north: that player moves south.
    const int key = y < 6 ? vk::kUp : vk::kDown;
    const int targetY = y < 6 ? y + 1 : y - 1;
    ASSERT_TRUE(window.ChooseMenu("查看/移动位置(&M)"));
    ASSERT_TRUE(testing::RunUntil([&] { return window.ItemCount(Control::MoveList) == 1; }));
    EXPECT_EQ(window.Focus(), Control::MoveList);
    for (int tick = 0; tick < 2; ++tick) player.headless.timer.Tick();  // the look's busy count runs out
    ASSERT_TRUE(window.PressKey(Control::MoveList, key, kModCtrl));
    ASSERT_TRUE(testing::RunUntil([&] { return player.Locked([](World& w) { return w.profile.GetMapY(); }) == targetY; }));
    EXPECT_EQ(host.Locked([&](World& w) { return w.playerTable[index].mapY; }), targetY);
    EXPECT_GE(window.ItemCount(Control::MoveList), 1);
    EXPECT_EQ(window.Focus(), Control::MoveList);
}

}  // namespace
}  // namespace lc
