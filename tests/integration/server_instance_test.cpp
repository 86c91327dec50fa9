// The instance that hosts the game, as its host uses it through the menus: it does not play, and
// it is built only where it can take connections.
#include <gtest/gtest.h>

#include "core/list_mode.h"
#include "instance.h"
#include "support/event_loop.h"

namespace lc {
namespace {

using testing::Instance;

constexpr const char* kBuild = "建立服务器(&S)";

// Past the welcome screen, then the file menu's build command with the given limit.
bool Build(Instance& host, const char* limit) {
    if (!host.headless.window.PressKey(Control::DisplayBox, vk::kReturn)) return false;
    host.headless.dialogs.QueueText(limit);
    host.headless.dialogs.QueueButton(DialogButton::Ok);  // the address box
    return host.headless.window.ChooseMenu(kBuild);
}

TEST(ServerInstance, ThePlayersCommandsAreOffAndTheProclamationsStay) {
    Instance host;
    ASSERT_TRUE(Build(host, "15"));
    WindowModel& window = host.headless.window;
    const std::string shown = window.Text(Control::DisplayBox);
    for (const char* item : {"查看/移动位置(&M)", "设置密码(&C)", "查看玩家列表(&P)", "领取/提交任务(&T)", "用声弈币购买道具(&B)"})
        EXPECT_FALSE(window.ChooseMenu(item)) << item;
    EXPECT_TRUE(window.ChooseMenu("查看游戏公告(&M)"));  // the host reads the news itself
    window.SetText(Control::DisplayBox, shown);
    EXPECT_EQ(host.Locked([](World& w) { return w.listMode; }), ListMode::Proclamations);

    // A player on the server hears the proclamation the host sends from the list.
    Settings playerSettings;
    playerSettings.port = host.headless.server->Port();
    Instance player(playerSettings);
    ASSERT_TRUE(player.headless.window.PressKey(Control::DisplayBox, vk::kReturn));
    player.headless.dialogs.QueueText("张三");
    player.headless.dialogs.QueueText("127.0.0.1");
    ASSERT_TRUE(player.headless.window.ChooseMenu("新游戏_首次连接服务器(&N)"));
    ASSERT_TRUE(testing::RunUntil([&] { return player.Locked([](World& w) { return w.ownGenerals.Count(); }) == 1; }));
    window.SetCurrent(Control::SelectionList, 2);
    ASSERT_TRUE(window.PressKey(Control::SelectionList, vk::kReturn));
    const std::string second = host.Locked([](World& w) { return w.proclamations[2]; });
    EXPECT_TRUE(testing::RunUntil(
        [&] { return player.headless.window.Text(Control::DisplayBox) == "烽烟昭告：" + second; }));
}

// A second instance on a machine where the first holds the port cannot be a server: it says so
// and stays as it was; once the port is free, the same command builds it.
TEST(ServerInstance, ASecondInstanceOnATakenPortSaysWhyItCannotBuild) {
    auto first = std::make_unique<Instance>();
    const uint16_t port = first->headless.server->Port();
    ASSERT_NE(port, 0);
    Instance second({}, port);
    ASSERT_FALSE(second.headless.server->IsListening());
    WindowModel& window = second.headless.window;
    ASSERT_TRUE(window.PressKey(Control::DisplayBox, vk::kReturn));
    ASSERT_TRUE(window.ChooseMenu(kBuild));
    EXPECT_EQ(second.headless.dialogs.History().size(), 1u);  // the welcome box only: no limit asked
    const std::string text = window.Text(Control::DisplayBox);
    EXPECT_EQ(text.rfind("服务器建立失败！本机的端口" + std::to_string(port) + "无法接受连接（" +
                             second.headless.server->ListenError() + "）",
                         0),
              0u)
        << text;
    EXPECT_FALSE(second.headless.server->ListenError().empty());
    EXPECT_EQ(window.Focus(), Control::DisplayBox);
    EXPECT_TRUE(second.Locked([](World& w) { return w.serverState.hostName; }).empty());
    EXPECT_EQ(window.Caption(), "列城烽烟(V1.82");
    EXPECT_TRUE(window.MenuEnabled(kBuild));
    EXPECT_TRUE(window.MenuEnabled("新游戏_首次连接服务器(&N)"));
    EXPECT_EQ(second.headless.timer.Period(), 0);

    first.reset();
    second.headless.dialogs.QueueText("15");
    second.headless.dialogs.QueueButton(DialogButton::Ok);
    ASSERT_TRUE(window.ChooseMenu(kBuild));
    EXPECT_TRUE(second.headless.server->IsListening());
    EXPECT_EQ(second.headless.server->Port(), port);
    EXPECT_FALSE(second.Locked([](World& w) { return w.serverState.hostName; }).empty());
}

}  // namespace
}  // namespace lc
