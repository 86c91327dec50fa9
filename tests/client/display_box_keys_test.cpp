// The welcome screen's keys and the client's menu commands.
#include "client/connect_commands.h"
#include "client_fixture.h"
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

}  // namespace
}  // namespace lc::testing
