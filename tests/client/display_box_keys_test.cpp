// The welcome screen's keys and the client's menu commands.
#include "client/connect_commands.h"
#include "client/display_box_keys.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

class WelcomeScreen : public ClientFixture {
protected:
    void SetUp() override {
        StartClient();
        W().listMode = ListMode::Welcome;
        for (const char* menu : kMenus) Window().SetMenuEnabled(menu, false);
        Window().SetEnabled(Control::SelectionList, false);
    }
    static constexpr const char* kMenus[] = {"文件(&F)", "设置(&S)", "查看(&V)", "互动(&D)"};
};

TEST_F(WelcomeScreen, EnterBeginsTheGame) {
    ASSERT_TRUE(Window().PressKey(Control::DisplayBox, vk::kReturn));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"begin"});
    for (const char* menu : kMenus) EXPECT_TRUE(Window().MenuEnabled(menu)) << menu;
    EXPECT_EQ(W().listMode, ListMode::Idle);
    EXPECT_EQ(Display(), "开始游戏！\r\n你可以按ALT展开游戏菜单，按下光标键选择一项并进入列城烽烟！");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    // Once begun, Enter does nothing more.
    Window().PressKey(Control::DisplayBox, vk::kReturn);
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(WelcomeScreen, SpaceOpensTheManualAndKeysWithModifiersDoNothing) {
    Window().PressKey(Control::DisplayBox, vk::kReturn, kModShift);
    Window().PressKey(Control::DisplayBox, vk::kSpace, kModCtrl);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(headless->links.Opened().empty());
    EXPECT_EQ(W().listMode, ListMode::Welcome);
    Window().PressKey(Control::DisplayBox, vk::kSpace);
    EXPECT_EQ(headless->links.Opened(), std::vector<std::string>{"游戏操作说明.html"});
    EXPECT_EQ(W().listMode, ListMode::Welcome);
}

TEST_F(WelcomeScreen, MenuCommandsReachTheirHandlers) {
    Window().PressKey(Control::DisplayBox, vk::kReturn);
    ASSERT_TRUE(Window().ChooseMenu("退出游戏(&X)"));
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(Window().ChooseMenu("操作说明(&O)"));
    EXPECT_EQ(headless->links.Opened().size(), 1u);
}


class DisplayKeys : public ConnectedClient {
protected:
    void Press(int keyCode, int modifiers = 0) { ASSERT_TRUE(Window().PressKey(Control::DisplayBox, keyCode, modifiers)); }
};

TEST_F(DisplayKeys, PagingKeysTurnTheNewsAndChatPagesBothWays) {
    struct Case {
        int key, modifiers, page;
    } steps[] = {
        {vk::kNext, 0, 0},         // the newest page stays the newest
        {vk::kPrior, 0, 1},        {vk::kPrior, 0, 2}, {vk::kNext, 0, 1},
        {vk::kHome, kModCtrl, -1}, {vk::kNext, 0, -2}, {vk::kPrior, 0, -1},
        {vk::kPrior, 0, 0},        {vk::kPrior, 0, 1}, {vk::kEnd, kModCtrl, 0},
    };
    for (const auto& [mode, code] : {std::pair{ListMode::NewsPages, "ffbb"}, std::pair{ListMode::ChatPages, "ffll"}}) {
        W().listMode = mode;
        W().logPage = 0;
        for (const Case& step : steps) {
            W().localPlayer.busy = 0;
            Press(step.key, step.modifiers);
            EXPECT_EQ(W().logPage, step.page);
            EXPECT_EQ(Sent(), code + std::to_string(step.page));
            EXPECT_EQ(W().listMode, mode);
            EXPECT_EQ(W().localPlayer.busy, 2);
        }
        EXPECT_FALSE(Window().Enabled(Control::SelectionList));
        EXPECT_FALSE(Window().Enabled(Control::MoveList));
    }
}

TEST_F(DisplayKeys, PagingKeysWithOtherModifiersOrInOtherModesDoNothing) {
    W().logPage = 3;
    W().listMode = ListMode::NewsPages;
    for (const auto& [key, modifiers] : {std::pair{vk::kEnd, kModShift}, std::pair{vk::kHome, kModCtrl | kModShift},
                                         std::pair{vk::kPrior, kModCtrl}, std::pair{vk::kEnd, 0}, std::pair{vk::kReturn, 0}})
        Press(key, modifiers);
    for (int mode : {ListMode::Idle, ListMode::Generals, ListMode::MapView}) {
        W().listMode = mode;
        for (int key : {vk::kPrior, vk::kNext, vk::kReturn, vk::kSpace}) Press(key);
        Press(vk::kHome, kModCtrl);
    }
    EXPECT_EQ(W().logPage, 3);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(headless->links.Opened().empty());
    EXPECT_TRUE(NothingSent());
}

TEST_F(DisplayKeys, ARefusedPageRequestKeepsTheTurnedPage) {
    W().listMode = ListMode::ChatPages;
    W().localPlayer.busy = 1;
    Press(vk::kPrior);
    EXPECT_EQ(Sounds().back(), "busy");
    W().localPlayer.state = 5;
    W().localPlayer.busy = 0;
    Press(vk::kPrior);
    EXPECT_EQ(Sounds().back(), "ban");
    EXPECT_EQ(W().logPage, 2);
    W().localPlayer.state = 0;
    Press(vk::kPrior);
    EXPECT_EQ(Sent(), "ffll3");
}

TEST_F(DisplayKeys, EscapeDuringARunningTurnFleesOnce) {
    W().listMode = ListMode::TurnRunning;
    W().localPlayer.state = 1;
    W().ownFighter.SetName("甲");
    Press(vk::kEscape);
    EXPECT_EQ(W().ownFighter.GetStatus(), 4);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"escpre"});
    Press(vk::kEscape);
    EXPECT_EQ(W().ownFighter.GetStatus(), 4);
    EXPECT_EQ(Sounds().back(), "ban");
}

TEST_F(DisplayKeys, EscapeOnAServerHidesAndWithoutGeneralsDoesNothing) {
    Press(vk::kEscape);
    EXPECT_TRUE(Window().WindowVisible());
    EXPECT_TRUE(Sounds().empty());
    W().serverState.hostName = "主机";
    W().listMode = ListMode::TurnRunning;
    Press(vk::kEscape);
    EXPECT_FALSE(Window().WindowVisible());
    EXPECT_EQ(Window().TrayTip(), "点此显示列城烽烟界面。");
    EXPECT_EQ(W().ownFighter.GetStatus(), 0);
}

TEST_F(DisplayKeys, EscapeWithAGeneralOutsideAFightTurnsTheStance) {
    W().ownGenerals.Append(General("甲"));
    Press(vk::kEscape);
    EXPECT_EQ(W().localPlayer.state, 2);
    EXPECT_EQ(Sent(), "mm     7dd2");
}

}  // namespace
}  // namespace lc::testing
