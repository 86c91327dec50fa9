#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lc {
namespace {

TEST(ScriptedDialogs, RecordsEveryBoxWithTheCaptionItShows) {
    ScriptedDialogs dialogs;
    dialogs.ShowMessage("关于");
    dialogs.ShowMessage("欢迎进入列城烽烟！", "欢迎");
    dialogs.QueueButton(DialogButton::No);
    EXPECT_EQ(dialogs.AskYesNoCancel("确定要退出游戏并销毁服务器吗？", "确定销毁服务器", DialogButton::No),
              DialogButton::No);
    const auto& shown = dialogs.History();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "信息：");
    EXPECT_EQ(shown[1].caption, "欢迎");
    EXPECT_EQ(shown[2].kind, ScriptedDialogs::Kind::YesNoCancel);
    EXPECT_EQ(shown[2].defaultButton, DialogButton::No);
}

TEST(ScriptedDialogs, AnswersComeInTheOrderQueued) {
    ScriptedDialogs dialogs;
    dialogs.QueueButton(DialogButton::Cancel);
    dialogs.QueueText("abcd");
    dialogs.QueueButton(DialogButton::Cancel);
    dialogs.QueueButton(DialogButton::Yes);
    dialogs.QueueButton(DialogButton::Ok);
    EXPECT_FALSE(dialogs.AskOkCancel("确定要退出游戏吗？", "是否退出"));
    EXPECT_EQ(dialogs.AskText("请再次输入密码：", "确认密码", "", true), "abcd");
    EXPECT_EQ(dialogs.AskText("输入测试密码", "测试"), std::nullopt);
    EXPECT_TRUE(dialogs.AskYesNo("q", "", DialogButton::No));
    EXPECT_TRUE(dialogs.AskOkCancel("挑战"));
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(dialogs.History()[1].password);
    EXPECT_EQ(dialogs.History()[1].text, "请再次输入密码：");
}

// Enter answers with what the box offers by default.
TEST(ScriptedDialogs, EnterChoosesTheDefault) {
    ScriptedDialogs dialogs;
    for (int i = 0; i < 4; ++i) dialogs.QueueEnter();
    EXPECT_FALSE(dialogs.AskYesNo("仍然要退出吗？", "存档失败", DialogButton::No));
    EXPECT_TRUE(dialogs.AskYesNo("q", "", DialogButton::Yes));
    EXPECT_EQ(dialogs.AskYesNoCancel("q", "", DialogButton::No), DialogButton::No);
    EXPECT_EQ(dialogs.AskText("输入地址", "", "127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(dialogs.History()[0].defaultButton, DialogButton::No);
}

TEST(ScriptedDialogs, UnscriptedOrMismatchedAnswersFailTheTest) {
    ScriptedDialogs dialogs;
    EXPECT_THROW(dialogs.AskOkCancel("x"), std::logic_error);   // nothing queued
    dialogs.QueueText("typed");
    EXPECT_THROW(dialogs.AskOkCancel("x"), std::logic_error);   // text for a button box
    dialogs.QueueButton(DialogButton::Ok);
    EXPECT_THROW(dialogs.AskText("x", "y"), std::logic_error);  // OK without a text
    dialogs.QueueButton(DialogButton::Yes);
    EXPECT_THROW(dialogs.AskOkCancel("x"), std::logic_error);   // not a button of this box
}

}  // namespace
}  // namespace lc
