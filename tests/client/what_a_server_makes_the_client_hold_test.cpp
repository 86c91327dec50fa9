// What a server on loopback may make the client hold. One that keeps sending while a box that one
// of its messages opened waits for the player: what the client holds unread stays within a bound
// however much the server tries to send (TCP holds the server back), a server that ends the
// connection meanwhile is seen to at once, and an honest server's burst arrives whole and in
// order once the box is answered.
#include <algorithm>
#include <atomic>
#include <functional>
#include <tuple>

#include "client_fixture.h"
#include "platform/frame_splitter.h"
#include "platform/text.h"
#include "support/resident_memory.h"
#include "support/streaming_server.h"

namespace lc::testing {
namespace {

constexpr long kMiB = 1024 * 1024;

// A client of its own at the server's port, connected by hand, past the server's greeting.
struct StreamedClient {
    explicit StreamedClient(uint16_t port, bool returning) : client(port) {
        client.game.world.localPlayer.nickname = returning ? "" : "张三";
        client.headless.window.SetEnabled(Control::DisplayBox, true);
        client.game.loginStep = LoginStep::Greeting;  // as a connect command leaves it
        client.headless.client->Connect("127.0.0.1", port);
    }
    HeadlessPlatform& Headless() { return client.headless; }
    BareClient client;
};

// Puts the client in a game once it has said who it is, as a finished login leaves it, and then
// lets the server go on.
void PlayOnceIdentified(Game& game, std::atomic<bool>& playing) {
    ASSERT_TRUE(RunUntil([&] { return game.loginStep == LoginStep::Identification; }, 60'000));
    game.loginStep = LoginStep::Playing;
    playing = true;
}

// Every kind of box that a server's message opens: in a game a message box and a question; in the
// login a refusal and the text boxes.
struct BoxCase {
    const char* name;
    bool returning;
    bool playing;                            // in a game, rather than logging in
    std::function<void(ServerSide&)> open;   // after the client's identification
    std::string box;                         // the text of the box under which the server streams
    std::function<void(ScriptedDialogs&)> answers;
    std::string answerKey;                   // what the client sends once the box is answered ("" none)
    int index;                               // the player index the server gave (0 none, -1 a refusal)
    bool textBox() const { return answerKey == "nn" || answerKey == "gg"; }
};

const BoxCase kBoxCases[] = {
    {"MessageBox", false, true, [](ServerSide& s) { s.Send(ErrorNotice{"服务器维护中，请稍后再来。"}); },
     "服务器维护中，请稍后再来。", [](ScriptedDialogs&) {}, "", 0},
    {"Challenge", false, true, [](ServerSide& s) { s.Send(ChallengeNotice{3, 4, 20, "李四"}); },
     "有一位名叫李四的玩家向你发起挑战，是否接受？", [](ScriptedDialogs& d) { d.QueueButton(DialogButton::Cancel); },
     "ffaa", 0},
    {"Refusal", false, false, [](ServerSide& s) { s.Send(ErrorNotice{"服务器已满，请稍后再来。"}); },
     "服务器已满，请稍后再来。", [](ScriptedDialogs&) {}, "", -1},
    {"ResumeNickname", true, false, [](ServerSide& s) { s.Send(IndexAssigned{5}); }, "输入上次所用的昵称：",
     [](ScriptedDialogs& d) { d.QueueText("赵六"), d.QueueText(""); }, "nn", 5},
    {"ResumePassword", true, false, [](ServerSide& s) { s.Send(IndexAssigned{5}); }, "输入密码：（如没有设置过则直接回车",
     [](ScriptedDialogs& d) { d.QueueText("赵六"), d.QueueText(""); }, "nn", 5},
    {"AnotherNickname", false, false,
     [](ServerSide& s) {
         s.Send(IndexAssigned{7});
         s.NextOf("gg");
         s.Send(NicknameTaken{});
     },
     "此昵称已被其他玩家使用，请重新取名（2-10字节）", [](ScriptedDialogs& d) { d.QueueText("李四"); }, "gg", 7},
};

// While each box is open the server streams small messages nobody asked for, as fast as TCP lets
// it, up to 64 MiB; then, once the box is answered, asks for something the client answers at once
// (a refusal ends the attempt instead, and the connection).
TEST(BoxesUnderAStream, WhatTheClientHoldsUnreadStaysBoundedAndTheConnectionGoesOn) {
    constexpr size_t kTried = 64 * kMiB;
    std::string block;
    while (block.size() < kMiB) block += FrameSplitter::Frame("zz" + std::string(98, 'x'));

    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.name);
        std::atomic<size_t> streamed{0};
        std::atomic<bool> streamEnded{false}, boxAnswered{false}, playing{false};
        std::string answer, watched;
        ScriptedThreadServer server([&](ServerSide& side) {
            side.Send(IdentityRequest{});
            side.Next();
            if (c.playing) side.WaitFor(playing);
            c.open(side);
            streamed = side.Stream(block, kTried, 500);
            streamEnded = true;
            side.WaitFor(boxAnswered);
            side.Finish();
            if (!c.answerKey.empty()) answer = side.NextOf(c.answerKey);
            side.Send(WatchRequestNotice{12});
            watched = side.NextOf("kk");
        });
        StreamedClient player(server.Port(), c.returning);
        HeadlessPlatform& headless = player.Headless();
        if (c.playing) PlayOnceIdentified(player.client.game, playing);
        c.answers(headless.dialogs);
        size_t mostUnread = 0;
        long before = 0, peak = 0;
        bool streamedUnderTheBox = false;
        headless.dialogs.WhileOpen([&](const ScriptedDialogs::Shown& shown) {
            if (shown.text != c.box) return;
            before = Resident();
            PeakResident peakResident;
            streamedUnderTheBox = RunUntil([&] {
                mostUnread = std::max(mostUnread, headless.client->Unread());
                return streamEnded.load();
            }, 60'000);
            peak = peakResident.Peak();
        });
        ASSERT_TRUE(RunUntil([&] { return streamEnded.load(); }, 60'000));
        boxAnswered = true;
        ASSERT_TRUE(RunUntil([&] { return server.Done(); }, 60'000));
        EXPECT_TRUE(streamedUnderTheBox) << "the box never came";
        EXPECT_LT(streamed.load(), kTried) << "nothing held the server back";
        EXPECT_LE(mostUnread, TcpClientControl::kMaxUnread + 2 * FrameSplitter::kMaxMessage);
        EXPECT_LT(peak - before, 16 * kMiB) << "grew by " << (peak - before) / kMiB << " MiB";
        if (c.index < 0) {
            // The refused attempt ends once its words have been read.
            EXPECT_EQ(watched, "");
            EXPECT_FALSE(headless.client->IsConnected());
            continue;
        }
        // The connection goes on: what the box brought, then the answer to the server's question,
        // which came after everything it streamed.
        if (!c.answerKey.empty()) {
            EXPECT_TRUE(answer.starts_with(c.answerKey)) << answer;
        }
        EXPECT_EQ(watched, "kk" + Fixed(c.index, 6) + "    12dd") << streamed.load() << " bytes streamed";
        EXPECT_TRUE(headless.client->IsConnected());
    }
}

// A server that ends the connection while the client holds back what it streamed under a box
// (more than the client reads ahead, all of it taken by the client's system, the end behind it):
// the client sees the end while the box is up, as it does when nothing is held back. A text box
// of the login closes and no other follows; nothing that was held back reaches the game.
class ServerEndsUnderABox : public ::testing::TestWithParam<std::tuple<ServerSide::Ending, int>> {};

TEST_P(ServerEndsUnderABox, TheClientSeesTheEndAsWhenNothingIsHeldBack) {
    const auto [ending, which] = GetParam();
    const BoxCase& c = kBoxCases[which];
    // Chat lines, each of which would ring and show if the game were handed it.
    std::string stream;
    while (stream.size() < TcpClientControl::kMaxUnread + 128 * 1024)
        stream += FrameSplitter::Frame(WriteMessage(ChatLine{"rival说：有人在海岛吗？"}));
    std::atomic<bool> taken{false}, endNow{false}, playing{false};
    ScriptedThreadServer server([&](ServerSide& side) {
        side.Send(IdentityRequest{});
        side.Next();
        if (c.playing) side.WaitFor(playing);
        c.open(side);
        taken = side.SendFramed(stream) && side.AllTaken(30'000);
        side.WaitFor(endNow);
        side.End(ending);
        // One that only stopped sending reads on until the client goes.
        if (ending == ServerSide::Ending::HalfClose) side.Next();
    });
    StreamedClient player(server.Port(), c.returning);
    HeadlessPlatform& headless = player.Headless();
    Game& game = player.client.game;
    if (c.playing) PlayOnceIdentified(game, playing);
    c.answers(headless.dialogs);
    const auto played = [&](const char* sound) {
        return std::count_if(headless.audio.effects.begin(), headless.audio.effects.end(),
                             [&](const auto& file) { return file.stem() == sound; });
    };
    bool heldBack = false, noticed = false;
    headless.dialogs.WhileOpen([&](const ScriptedDialogs::Shown& shown) {
        if (shown.text != c.box) return;
        heldBack = RunUntil([&] { return taken.load() && headless.client->Unread() >= TcpClientControl::kMaxUnread; },
                            30'000);
        endNow = true;
        noticed = RunUntil([&] { return played("offline") > 0; }, 10'000);
    });
    ASSERT_TRUE(RunUntil([&] { return endNow.load(); }, 60'000)) << "the box never came";
    ASSERT_TRUE(RunUntil([&] { return played("offline") > 0; }, 60'000));
    RunUntil([] { return false; }, 100);
    EXPECT_TRUE(heldBack) << "the stream was not held back under the box";
    EXPECT_TRUE(noticed) << "the end was seen only once the box was answered";
    EXPECT_FALSE(headless.client->IsConnected());
    EXPECT_EQ(played("offline"), 1);
    EXPECT_EQ(played("ring"), 0) << "what was held back reached the game";
    const std::vector<ScriptedDialogs::Shown>& shown = headless.dialogs.History();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, c.box) << "another box followed";
    EXPECT_EQ(shown.back().closed, c.textBox());
    const std::string display = headless.window.Text(Control::DisplayBox);
    // No game has started here, in a game's boxes either: the connect commands are there again.
    EXPECT_TRUE(display.ends_with("与服务器的连接已经断开。您可以从文件菜单重新连接服务器。")) << display;
    EXPECT_EQ(display.find("rival说"), std::string::npos);
}

std::string EndingAndBox(const ::testing::TestParamInfo<std::tuple<ServerSide::Ending, int>>& info) {
    static const char* const kEndings[] = {"Close", "HalfClose", "Reset"};
    return std::string(kEndings[static_cast<int>(std::get<0>(info.param))]) + kBoxCases[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Endings, ServerEndsUnderABox,
                         ::testing::Combine(::testing::Values(ServerSide::Ending::Close, ServerSide::Ending::HalfClose,
                                                              ServerSide::Ending::Reset),
                                            ::testing::Range(0, static_cast<int>(std::size(kBoxCases)))),
                         EndingAndBox);

// An honest server's burst while a player in a game ponders a challenge: a long list of players,
// a display text as long as a message may be, and many chat lines, more in all than the client
// holds unread, sent at once or slowly over the time the box is up. Once the box is answered all
// of it is there, in order.
TEST(BoxesUnderAStream, AnHonestBurstArrivesWholeAndInOrderOnceTheBoxIsAnswered) {
    PlayerList players{900, {}};
    for (int i = 1; i <= 900; ++i) players.entries.push_back({"玩家" + std::to_string(i) + "@成都，正在闲逛", i});
    const std::string longest(FrameSplitter::kMaxMessage - 2, 'a');
    constexpr int kLines = 12000;
    const auto chat = [](int i) { return "rival说：第" + std::to_string(i) + "句，有人在海岛吗？"; };
    const struct Pace {
        const char* name;
        int pauseEvery;  // chat lines between the server's pauses (0: none)
    } paces[] = {{"AtOnce", 0}, {"Slowly", 100}};
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        std::atomic<bool> sent{false}, boxAnswered{false}, playing{false};
        std::string declined, watched;
        ScriptedThreadServer server([&](ServerSide& side) {
            side.Send(IdentityRequest{});
            side.Next();
            side.WaitFor(playing);
            side.Send(ChallengeNotice{3, 4, 20, "李四"});
            side.Send(players);
            side.Send(DisplayText{longest});
            for (int i = 0; i < kLines; ++i) {
                if (pace.pauseEvery && i % pace.pauseEvery == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
                side.Send(ChatLine{chat(i)});
            }
            sent = true;
            side.WaitFor(boxAnswered);
            declined = side.NextOf("ffaa");
            side.Send(WatchRequestNotice{12});
            watched = side.NextOf("kk");
        });
        StreamedClient player(server.Port(), false);
        HeadlessPlatform& headless = player.Headless();
        PlayOnceIdentified(player.client.game, playing);
        headless.dialogs.QueueButton(DialogButton::Cancel);
        size_t mostUnread = 0;
        headless.dialogs.WhileOpen([&](const ScriptedDialogs::Shown& shown) {
            if (shown.text != "有一位名叫李四的玩家向你发起挑战，是否接受？") return;
            // Give the server time to send what it can: all of it, or as much as the client holds
            // before TCP holds the rest back until the box is answered.
            RunUntil([&] {
                mostUnread = std::max(mostUnread, headless.client->Unread());
                return mostUnread >= TcpClientControl::kMaxUnread ||
                       (sent.load() && mostUnread >= TcpClientControl::kMaxUnread / 2);
            }, 10'000);
        });
        ASSERT_TRUE(RunUntil([&] { return headless.dialogs.Pending() == 0; }, 60'000));
        boxAnswered = true;
        ASSERT_TRUE(RunUntil([&] { return server.Done(); }, 60'000));
        EXPECT_GE(mostUnread, TcpClientControl::kMaxUnread / 2) << "the burst never waited on the box";
        EXPECT_TRUE(declined.starts_with("ffaa")) << declined;
        EXPECT_EQ(watched, "kk     0    12dd");
        WindowModel& window = headless.window;
        ASSERT_EQ(window.ItemCount(Control::SelectionList), 901);
        EXPECT_EQ(window.ItemText(Control::SelectionList, 900), "玩家900@成都，正在闲逛");
        std::string expected = longest;
        for (int i = 0; i < kLines; ++i) expected += "\r\n" + chat(i);
        EXPECT_TRUE(window.Text(Control::DisplayBox) == expected) << "the display box does not hold the burst in order";
        EXPECT_EQ(std::count_if(headless.audio.effects.begin(), headless.audio.effects.end(),
                                [](const auto& file) { return file.stem() == "ring"; }),
                  kLines);
    }
}

}  // namespace
}  // namespace lc::testing
