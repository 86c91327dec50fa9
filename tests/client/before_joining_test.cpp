// What the client says before it has joined a server, and the function keys F5 and F6.
#include "client/public_chat.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

class BeforeJoining : public ClientFixture {
protected:
    void SetUp() override {
        StartClient();
        for (const char* menu : {"查看(&V)", "设置(&S)"}) Window().SetMenuEnabled(menu, true);
    }
};

// Nothing has failed and no restart is needed: the commands that ask the server say how to
// join one, and the password is not asked for only to be lost.
TEST_F(BeforeJoining, CommandsThatAskTheServerSayHowToJoin) {
    for (const char* command : {"查看玩家列表(&P)", "查看游戏公告(&M)", "查看群聊记录(&C)", "查看/移动位置(&M)", "设置密码(&C)"}) {
        headless->audio.effects.clear();
        Window().SetText(Control::DisplayBox, "");
        Window().SetFocus(Control::SelectionList);
        ASSERT_TRUE(Window().ChooseMenu(command)) << command;
        EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"}) << command;
        EXPECT_EQ(Display(), "你还没有进入游戏。请先在文件菜单中选择‘新游戏_首次连接服务器’或‘继续游戏_重连服务器’，"
                             "进入游戏后再使用此功能。")
            << command;
        EXPECT_EQ(Window().Focus(), Control::DisplayBox) << command;
        EXPECT_EQ(W().listMode, ListMode::Idle) << command;
    }
    EXPECT_TRUE(Dialogs().History().empty());
    EXPECT_EQ(W().localPlayer.busy, 0);
}

class FunctionKeys : public ConnectedClient {};

// F5 and F6, which game texts name, work from any box as their menu items do (F5 refreshes the
// own cell, F6 reads the chat log), and only where that item may be chosen.
TEST_F(FunctionKeys, WorkFromAnyBoxWhereverTheirMenuItemWorks) {
    struct Case {
        int key;
        const char* sent;
        int listMode;
    };
    for (const Case& c : {Case{vk::kF1 + 4, "ffcc", ListMode::MapView}, Case{vk::kF1 + 5, "ffll0", ListMode::ChatPages}}) {
        SCOPED_TRACE(c.sent);
        Window().SetMenuEnabled("查看(&V)", true);
        W().logPage = 2;
        W().localPlayer.busy = 0;
        ASSERT_TRUE(Window().PressKey(Control::DisplayBox, c.key));
        EXPECT_TRUE(Sent().starts_with(c.sent));
        EXPECT_EQ(W().listMode, c.listMode);
        W().localPlayer.busy = 0;
        Window().SetEnabled(Control::SelectionList, true);
        ASSERT_TRUE(Window().PressKey(Control::SelectionList, c.key));
        EXPECT_TRUE(Sent().starts_with(c.sent));
        W().localPlayer.busy = 0;
        Window().PressKey(Control::DisplayBox, c.key, kModCtrl);  // another key
        Window().SetMenuEnabled("查看(&V)", false);             // the item cannot be chosen
        Window().PressKey(Control::DisplayBox, c.key);
        EXPECT_TRUE(NothingSent());
    }
}

}  // namespace
}  // namespace lc::testing
