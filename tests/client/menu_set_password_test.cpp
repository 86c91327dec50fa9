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
    Answer(std::nullopt, std::nullopt);      // Cancel
    Answer("曹操", "曹操");                  // two characters, 4 bytes
    OnMenuSetPassword(*game);
    EXPECT_EQ(Dialogs().Pending(), 0u);
    const auto& shown = Dialogs().History();
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0].caption, "设置密码");
    EXPECT_TRUE(shown[0].password);
    EXPECT_EQ(shown[1].text, "请再次输入密码：");
    EXPECT_EQ(shown[1].caption, "确认密码");
    EXPECT_EQ(Sent(), "mm     7aa曹操");
    EXPECT_EQ(W().localPlayer.busy, 2);
}

TEST_F(SetPassword, ValidLengthsAreFourToTenBytes) {
    EXPECT_FALSE(IsValidPassword(""));
    EXPECT_FALSE(IsValidPassword("abc"));
    EXPECT_TRUE(IsValidPassword("abcd"));
    EXPECT_TRUE(IsValidPassword("abcdefghij"));
    EXPECT_FALSE(IsValidPassword("abcdefghijk"));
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
