// The instance that hosts the game, as its host uses it through the menus: it does not play, and
// it is built only where it can take connections.
#include <gtest/gtest.h>

#include "core/list_mode.h"
#include "game_roads.h"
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

// Every instance listens from its start, so a player's copy started first holds the port and the
// host's copy, started second, cannot be a server. It says that another copy of the game on this
// machine holds the port, and stays as it was; both ways out that it names work: where the first
// copy hosts, the second joins it; where it does not, the second builds once the first is closed,
// and a new copy joins.
TEST(ServerInstance, ASecondInstanceOnATakenPortSaysWhyItCannotBuildAndBothWaysOutWork) {
    for (const bool firstHosts : {true, false}) {
        SCOPED_TRACE(firstHosts ? "the first copy hosts" : "the first copy is closed");
        auto first = std::make_unique<Instance>();
        const uint16_t port = first->headless.server->Port();
        ASSERT_NE(port, 0);
        Instance second(testing::OnPort(port), port);
        ASSERT_FALSE(second.headless.server->IsListening());
        WindowModel& window = second.headless.window;
        ASSERT_TRUE(window.PressKey(Control::DisplayBox, vk::kReturn));
        ASSERT_TRUE(window.ChooseMenu(kBuild));
        EXPECT_EQ(second.headless.dialogs.History().size(), 1u);  // the welcome box only: no limit asked
        const std::string text = window.Text(Control::DisplayBox);
        EXPECT_EQ(text.rfind("服务器建立失败！本机的端口" + std::to_string(port) + "已被占用（" +
                                 second.headless.server->ListenError() + "）",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("本机先打开的另一个游戏程序"), std::string::npos) << text;
        EXPECT_FALSE(second.headless.server->ListenError().empty());
        EXPECT_EQ(second.headless.audio.effects.back().stem(), "ban");
        EXPECT_EQ(window.Focus(), Control::DisplayBox);
        EXPECT_TRUE(second.Locked([](World& w) { return w.serverState.hostName; }).empty());
        EXPECT_EQ(window.Caption(), "列城烽烟(V1.82");
        EXPECT_TRUE(window.MenuEnabled(kBuild));
        EXPECT_TRUE(window.MenuEnabled("新游戏_首次连接服务器(&N)"));
        EXPECT_EQ(second.headless.timer.Period(), 0);

        if (firstHosts) {
            ASSERT_TRUE(Build(*first, "15"));
            EXPECT_TRUE(testing::JoinWithNewGame(second, "乙"));
            continue;
        }
        first.reset();
        second.headless.dialogs.QueueText("15");
        second.headless.dialogs.QueueButton(DialogButton::Ok);
        ASSERT_TRUE(window.ChooseMenu(kBuild));
        EXPECT_TRUE(second.headless.server->IsListening());
        EXPECT_EQ(second.headless.server->Port(), port);
        EXPECT_FALSE(second.Locked([](World& w) { return w.serverState.hostName; }).empty());
        Instance player(testing::OnPort(port));
        EXPECT_TRUE(testing::JoinWithNewGame(player, "甲"));
    }
}

}  // namespace
}  // namespace lc
