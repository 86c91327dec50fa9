// Public chat from the input box, the banned words and the chat log.
#include "client/public_chat.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

// Enter calls the input box key handler with the Return key and no modifiers, as a key press
// would.
class PublicChat : public ConnectedClient {
protected:
    void Type(const std::string& text) { Window().SetText(Control::InputBox, text); }
    void Enter() { OnInputBoxKeyPressed(*game, vk::kReturn, 0); }
    std::string Input() { return Window().Text(Control::InputBox); }
};

// Thirty characters of two bytes each come to 60 bytes, which is sent. One more ASCII byte makes
// 61, which is refused.
TEST_F(PublicChat, SixtyBytesGoOutAndSixtyOneAreRefused) {
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "汉";
    Type(thirty);
    Enter();
    EXPECT_EQ(Sent(), "xx张三说：" + thirty);
    EXPECT_EQ(Input(), "");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"choose"});
    // A sent chat sets busy to 2. It is reset to 0 so that the next Enter is judged on length, not
    // refused as busy.
    EXPECT_EQ(W().localPlayer.busy, 2);
    W().localPlayer.busy = 0;
    Type(thirty + "a");
    Enter();
    const std::string refusal = "每次聊天字数不能超过60字节（30个汉字）！";
    EXPECT_EQ(Input(), refusal);
    // After a refusal the caret sits at the end of the refusal text.
    EXPECT_EQ(Window().Caret(Control::InputBox), static_cast<int>(refusal.size()));
    EXPECT_EQ(Sounds().back(), "ban");
    // The refusal text is an ordinary line of 40 bytes: Enter sends it.
    Enter();
    EXPECT_EQ(Sent(), "xx张三说：" + refusal);
}

// Spaces, or the two-byte sequence in the second case, between characters do not hide a word. When
// a line holds several banned words, the one found is the earliest in the table. Matching is
// case-sensitive: "傻B" is not found where "傻b" is.
TEST_F(PublicChat, BannedWordsAreFoundWithoutSpacesInTableOrder) {
    struct Case {
        std::string typed, word;
    } cases[] = {
        {"你 妈", "你妈"},
        {"你\xA1\xA1妈", "你妈"},
        {"日你他妈的", "他妈"},  // entry 3 before 15 and 22
        {"傻b", "傻b"},
        {"傻B", ""},
        {"你好 朋友", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FindBannedWord(W(), c.typed), c.word) << c.typed;
}

// A banned line is replaced by a refusal with no sound. Enter on that refusal is refused again
// because the refusal quotes the banned word. A clean line keeps its spaces when sent.
TEST_F(PublicChat, ABannedLineIsReplacedSilentlyAndTheRefusalIsRefusedAgain) {
    Type("老 不 死");
    Enter();
    const std::string refusal = "你使用了禁词‘老不死’，发送失败！";
    EXPECT_EQ(Input(), refusal);
    EXPECT_TRUE(Sounds().empty());
    Enter();
    EXPECT_EQ(Input(), refusal);
    Type("大家 好");
    Enter();
    EXPECT_EQ(Sent(), "xx张三说：大家 好");  // sent with its spaces
}

// Refusals are checked in this order: the server instance, then a fight state, then the empty box,
// then busy. The second case has both state 1 and an empty box and still plays "ban" rather than
// asking for chat pages. Every refusal leaves the typed text in the box.
TEST_F(PublicChat, RefusalsComeInOrder) {
    struct Case {
        bool server;
        int state, busy;
        std::string typed, sound;
    } cases[] = {
        {true, 0, 0, "你好", "ban"},
        {false, 1, 0, "", "ban"},  // the fight test comes before the empty box
        {false, 5, 0, "你好", "ban"},
        {false, 0, 1, "你好", "busy"},
    };
    for (const Case& c : cases) {
        W().serverState.hostName = c.server ? "主机" : "";
        W().localPlayer.state = c.state;
        W().localPlayer.busy = c.busy;
        Type(c.typed);
        Enter();
        EXPECT_EQ(Sounds().back(), c.sound) << c.typed << c.state;
        EXPECT_EQ(Input(), c.typed);
    }
    EXPECT_TRUE(NothingSent());
}

// Enter on an empty box asks for page 0 whatever logPage held, and disables the selection list
// while the page is awaited. Shift+Return on the empty box sends nothing.
TEST_F(PublicChat, EnterOnAnEmptyBoxAsksForTheNewestChatPage) {
    W().logPage = 3;
    Enter();
    EXPECT_EQ(Sent(), "ffll0");
    EXPECT_EQ(W().listMode, ListMode::ChatPages);
    EXPECT_FALSE(Window().Enabled(Control::SelectionList));
    OnInputBoxKeyPressed(*game, vk::kReturn, kModShift);
    EXPECT_TRUE(NothingSent());
}

// On the server instance the whole log goes into the display box, with CRLF after every line and
// the caret at the end. Nothing is sent.
TEST_F(PublicChat, TheServerShowsItsWholeChatLog) {
    W().serverState.hostName = "主机";
    W().serverState.chatLog = {"甲说：一", "乙说：二"};
    OnMenuChatLog(*game);
    EXPECT_EQ(Display(), "公聊记录：\r\n甲说：一\r\n乙说：二\r\n");
    EXPECT_EQ(Window().Caret(Control::DisplayBox), static_cast<int>(Display().size()));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"check"});
    EXPECT_TRUE(NothingSent());
}

}  // namespace
}  // namespace lc::testing
