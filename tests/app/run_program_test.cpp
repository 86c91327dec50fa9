#include <gtest/gtest.h>

#include <deque>

#include "app/run_program.h"
#include "platform/headless_platform.h"
#include "platform/ini_file.h"
#include "protocol/wire_messages.h"
#include "server/dispatch_client_message.h"
#include "support/event_loop.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

TEST(RunProgram, StartsInTheWindowAndQuitsFromTheFileMenu) {
    testing::TempFolder folder;
    HeadlessPlatform headless(folder.Path());
    bool shown = false;
    std::string textDuringLoop;
    const int rc = RunProgram(
        headless.platform, [&] { shown = true; },
        [&] {
            // The loop: the player has gone on, and the file menu is open to him.
            textDuringLoop = headless.window.Text(Control::DisplayBox);
            headless.window.SetMenuEnabled("文件(&F)", true);
            EXPECT_TRUE(headless.window.ChooseMenu("退出游戏(&X)"));
        });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(textDuringLoop.rfind("游戏加载完毕！", 0), 0u);
    EXPECT_TRUE(headless.window.Destroyed());
    EXPECT_EQ(IniRead(folder / "config.ini", "huaxia", "chatok"), "真");
    SetRuntimeErrorHandler(nullptr);
}

// Scripted dialogs whose welcome box does something while it is open, as the real box runs the
// event loop (sockets included) while the player reads it.
class WelcomeDialogs : public ScriptedDialogs {
public:
    std::function<void()> whileWelcomeIsOpen;
    void ShowMessage(const std::string& text, const std::string& caption) override {
        ScriptedDialogs::ShowMessage(text, caption);
        if (caption == "欢迎" && whileWelcomeIsOpen) whileWelcomeIsOpen();
    }
};

class ProgramStart : public ::testing::Test {
protected:
    void TearDown() override {
        SetRuntimeErrorHandler(nullptr);
        SetFatalExit(nullptr);
    }
    int Run(const std::function<void()>& runLoop) { return RunProgram(platform, [] {}, runLoop); }

    testing::TempFolder folder;
    HeadlessPlatform headless{folder.Path()};
    WelcomeDialogs dialogs;
    Platform platform{headless.window, dialogs,        headless.timer,    headless.clipboard,
                      headless.links,  headless.audio, headless.clock,    *headless.server,
                      *headless.client, folder.Path(), headless.platform.settings, {}};
};

// A player who reaches the instance while its welcome box is open: his messages wait until the
// world is built, and are then answered as this instance can: it has built no server, so it
// says so and lets him go.
TEST_F(ProgramStart, MessagesThatArriveDuringStartUpWaitUntilItEnds) {
    std::unique_ptr<TcpClientControl> player = MakeQtTcpClient();
    std::deque<std::string> inbox;
    bool disconnected = false;
    player->SetEvents({.connected = [] {},
                       .connectFailed = [](const std::string&) {},
                       .dataArrived = [&](const std::string& m) { inbox.push_back(m); },
                       .disconnected = [&] { disconnected = true; }});
    size_t answeredDuringStartUp = 0;
    dialogs.whileWelcomeIsOpen = [&] {
        player->Connect("127.0.0.1", headless.server->Port());
        ASSERT_TRUE(testing::RunUntil([&] { return !inbox.empty(); }));
        EXPECT_EQ(inbox.front(), "bb");
        // Continuing an earlier game, then a look at a cell of the map that start-up has not
        // built yet.
        player->Send(WriteMessage(ClientIdentification{2, "列城烽烟", "(V1.82", "DISK-A"}));
        player->Send(WriteMessage(CellLookQuery{.playerIndex = 1, .x = 4, .y = 3}));
        testing::RunUntil([&] { return inbox.size() > 1; }, 500);
        answeredDuringStartUp = inbox.size() - 1;
    };
    std::vector<std::string> answers;
    Run([&] {
        ASSERT_TRUE(testing::RunUntil([&] { return disconnected; }));
        answers.assign(inbox.begin() + 1, inbox.end());
    });
    EXPECT_EQ(answeredDuringStartUp, 0u);
    EXPECT_EQ(answers, std::vector<std::string>{WriteMessage(ErrorNotice{kNoServerHere})});
}

// A fatal error while the window is being created reaches the game's handler (the error on the
// clipboard) and the platform's end, as a fatal error in any other event does.
TEST_F(ProgramStart, AFatalErrorDuringStartUpReachesTheHandler) {
    dialogs.whileWelcomeIsOpen = [] { RaiseIndexError(5, 4); };
    std::vector<int> ended;
    SetFatalExit([&](int code, const std::string&) { ended.push_back(code); });
    EXPECT_NO_THROW(Run([] {}));
    EXPECT_EQ(ended, std::vector<int>{kErrorIndexOutOfRange});
    EXPECT_EQ(headless.clipboard.Text(), "错误代码：\r\n9\r\n错误 文本：\r\nSubscript out of range (5 of 4)");
}

}  // namespace
}  // namespace lc
