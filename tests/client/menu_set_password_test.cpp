// "设置密码(&C)".
#include "client/menu_set_password.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

class SetPassword : public ConnectedClient {
protected:
    void Answer(std::optional<std::string> first, std::optional<std::string> second) {
        for (const auto& answer : {first, second}) {
            if (answer)
                Dialogs().QueueText(*answer);
            else
                Dialogs().QueueButton(DialogButton::Cancel);
        }
    }
};

TEST_F(SetPassword, BothBoxesComeBackUntilTheAnswersFormAValidPassword) {
    Answer("abc", "abc");                    // 3 bytes
    Answer("abcdefghijk", "abcdefghijk");    // 11 bytes
    Answer("abcd", "abce");                  // different
    Answer("曹操", "曹操");                  // two characters, 4 bytes
    OnMenuSetPassword(*game);
    EXPECT_EQ(Dialogs().Pending(), 0u);
    const auto& shown = Dialogs().History();
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0].caption, "设置密码");
    EXPECT_TRUE(shown[0].password);
    EXPECT_EQ(shown[1].text, "请再次输入密码：");
    EXPECT_EQ(shown[1].caption, "确认密码");
    EXPECT_EQ(Sent(), "mm     7aa曹操");
    EXPECT_EQ(W().localPlayer.busy, 2);
}

// Esc in either box leaves them, sends nothing, holds no later request back and says so.
TEST_F(SetPassword, CancelInEitherBoxLeavesWithALine) {
    const char* kCancelled = "\r\n您取消了设置密码，密码没有改变。密码须为4-10个字符，两次输入必须相同。";
    Window().SetText(Control::DisplayBox, "旧");
    Answer("abc", "abc");
    Dialogs().QueueButton(DialogButton::Cancel);  // the first box, asked again
    OnMenuSetPassword(*game);
    EXPECT_EQ(W().localPlayer.busy, 0);
    Dialogs().QueueText("abcd");
    Dialogs().QueueButton(DialogButton::Cancel);  // the second box
    OnMenuSetPassword(*game);
    EXPECT_EQ(W().localPlayer.busy, 0);
    EXPECT_EQ(Dialogs().Pending(), 0u);
    EXPECT_EQ(Dialogs().History().size(), 5u);
    EXPECT_EQ(Display(), std::string("旧") + kCancelled + kCancelled);
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_TRUE(NothingSent());
}

// Before the first general arrives the game timer stands, so nothing would lower the busy
// counter: a request then is not held back by it.
TEST_F(SetPassword, NotHeldBackBeforeTheTimerRuns) {
    headless->timer.SetPeriod(0);
    W().localPlayer.busy = 2;
    Answer("abcd", "abcd");
    OnMenuSetPassword(*game);
    EXPECT_EQ(Sent(), "mm     7aaabcd");
    Answer("efgh", "efgh");
    OnMenuSetPassword(*game);  // again at once: still no tick to lower the counter
    EXPECT_EQ(Sent(), "mm     7aaefgh");
    EXPECT_EQ(CountSound("busy"), 0);
}

TEST_F(SetPassword, ASpaceAtEitherEndIsRefusedWithItsReason) {
    Answer("abcd ", "abcd ");
    Answer(" abcd", " abcd");
    Answer("ab cd", "ab cd");  // inside, a space is kept
    OnMenuSetPassword(*game);
    EXPECT_EQ(Dialogs().Pending(), 0u);
    int reasons = 0;
    for (const auto& box : Dialogs().History())
        reasons += box.text == "密码的开头和结尾不能是空格，请重新输入。";
    EXPECT_EQ(reasons, 2);
    EXPECT_EQ(Sent(), "mm     7aaab cd");
}

TEST_F(SetPassword, ValidLengthsAreFourToTenBytes) {
    EXPECT_FALSE(IsValidPassword(""));
    EXPECT_FALSE(IsValidPassword("abc"));
    EXPECT_TRUE(IsValidPassword("abcd"));
    EXPECT_TRUE(IsValidPassword("abcdefghij"));
    EXPECT_FALSE(IsValidPassword("abcdefghijk"));
    EXPECT_FALSE(IsValidPassword("abcd "));
    EXPECT_FALSE(IsValidPassword(" abcd"));
    EXPECT_TRUE(IsValidPassword("ab cd"));
}

TEST_F(SetPassword, RefusedDuringATurnAndWhileBusyWithoutAnyBox) {
    W().listMode = ListMode::TurnRunning;
    OnMenuSetPassword(*game);
    W().listMode = ListMode::Generals;
    W().localPlayer.busy = 1;
    OnMenuSetPassword(*game);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ban", "busy"}));
    EXPECT_TRUE(Dialogs().History().empty());
    EXPECT_TRUE(NothingSent());
}

}  // namespace
}  // namespace lc::testing
