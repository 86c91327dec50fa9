// What the client says while it is in no game (before joining one, after a refused resume,
// after the connection to its game was lost), and the function keys F5 and F6.
#include "client/connect_commands.h"
#include "client/public_chat.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

constexpr const char* kNotJoined =
    "你还没有进入游戏。请先在文件菜单中选择‘新游戏_首次连接服务器’或‘继续游戏_重连服务器’，进入游戏后再使用此功能。";
constexpr const char* kGameLost = "与服务器的连接已经断开！如需继续游戏，请重启游戏后点击‘继续游戏_重连服务器’。";

class OutsideAGame : public ClientFixture {
protected:
    void SetUp() override {
        StartClient(server.Port());
        for (const char* menu : {"查看(&V)", "设置(&S)"}) Window().SetMenuEnabled(menu, true);
    }
    // Every command that asks the server for something is refused with the text, "ban", and no
    // box: the password is not asked for only to be lost.
    void ExpectCommandsRefusedWith(const std::string& text) {
        const size_t boxes = Dialogs().History().size();
        for (const char* command : {"查看玩家列表(&P)", "查看游戏公告(&M)", "查看群聊记录(&C)", "查看/移动位置(&M)", "设置密码(&C)"}) {
            SCOPED_TRACE(command);
            headless->audio.effects.clear();
            Window().SetText(Control::DisplayBox, "");
            Window().SetFocus(Control::SelectionList);
            W().listMode = ListMode::Idle;
            W().localPlayer.busy = 0;
            ASSERT_TRUE(Window().ChooseMenu(command));
            EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"});
            EXPECT_EQ(Display(), text);
            EXPECT_EQ(Window().Focus(), Control::DisplayBox);
            EXPECT_EQ(W().listMode, ListMode::Idle);
            EXPECT_EQ(W().localPlayer.busy, 0);
        }
        EXPECT_EQ(Dialogs().History().size(), boxes);
    }
    // Connects as the player does and waits for the identification.
    void Connect(const char* menu) {
        Dialogs().QueueText("127.0.0.1");
        ASSERT_TRUE(Window().ChooseMenu(menu));
        ASSERT_FALSE(server.WaitForMessage(++seen).empty());
    }
    void LoseConnection() {
        server.CloseConnection();
        ASSERT_TRUE(RunUntil([&] { return CountSound("offline") == 1; }));
    }

    ScriptedServer server;
    size_t seen = 0;
};

// Nothing has failed and no restart is needed: the commands that ask the server say how to
// join one.
TEST_F(OutsideAGame, BeforeJoiningTheCommandsSayHowToJoin) { ExpectCommandsRefusedWith(kNotJoined); }

// A refused resume leaves the player in no game, though the server gave him an index: he is
// told how to join, as before he tried, and may try again at once.
TEST_F(OutsideAGame, AfterARefusedResumeTheCommandsSayHowToJoin) {
    Connect(kMenuReconnect);
    Dialogs().QueueText("赵六");
    Dialogs().QueueText("");
    server.Send(IndexAssigned{2});
    server.WaitForMessage(++seen);  // the login
    server.Send(DisplayText{"密码错误，请重新尝试连接！"});
    LoseConnection();
    ExpectCommandsRefusedWith(kNotJoined);
    EXPECT_TRUE(Window().MenuEnabled(kMenuReconnect));
}

// A game whose connection was lost: the commands say what the lost connection said, not that a
// send has just failed.
TEST_F(OutsideAGame, AfterTheConnectionToTheGameWasLostTheCommandsSayHowToGoOn) {
    Dialogs().QueueText("张三");
    Connect(kMenuFirstConnect);
    server.Send(IndexAssigned{7});
    server.WaitForMessage(++seen);
    server.Send(LordAssigned{kLordIds[0], 8, 6});
    ASSERT_TRUE(RunUntil([&] { return W().ownGenerals.Count() == 1; }));
    LoseConnection();
    ExpectCommandsRefusedWith(kGameLost);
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
