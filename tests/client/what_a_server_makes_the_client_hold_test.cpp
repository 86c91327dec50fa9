// What a server on loopback may make the client hold. One that keeps sending while a box that one
// of its messages opened waits for the player: what the client holds unread stays within a bound
// however much the server tries to send (TCP holds the server back), and an honest server's burst
// arrives whole and in order once the box is answered.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "client_fixture.h"
#include "platform/frame_splitter.h"
#include "platform/text.h"
#include "support/blocking_wire.h"
#include "support/resident_memory.h"

namespace lc::testing {
namespace {

constexpr long kMiB = 1024 * 1024;

// The server's side of one connection, played by a thread of the test over a plain socket: its
// sends block while TCP holds them back, as a server's do.
class ServerSide {
public:
    ServerSide(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

    bool Send(const std::string& message) { return SendWhole(fd_, message + '\0'); }
    template <class M>
    bool Send(const M& message) { return Send(WriteMessage(message)); }

    // Sends block, again and again, until count bytes went or TCP held them back for stallMs:
    // the bytes sent. The rest of a message cut short waits for Finish.
    size_t Stream(const std::string& block, size_t count, int stallMs) {
        size_t sent = 0, at = 0;
        while (sent < count) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, stallMs) != 1) break;
            const ssize_t n = ::send(fd_, block.data() + at, block.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
            at = (at + static_cast<size_t>(n)) % block.size();
        }
        unfinished_ = at == 0 ? std::string() : block.substr(at);
        return sent;
    }
    bool Finish() { return SendWhole(fd_, std::exchange(unfinished_, {})); }

    // Waits until flag is set (or the test ends).
    void WaitFor(const std::atomic<bool>& flag) const {
        while (!flag && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // The next whole message from the client; empty when the connection ended.
    std::string Next() { return reader_.Next(fd_); }
    // The next message from the client that starts with key, those before it skipped.
    std::string NextOf(std::string_view key) {
        for (std::string message = Next(); !message.empty(); message = Next())
            if (message.starts_with(key)) return message;
        return {};
    }

private:
    int fd_;
    const std::atomic<bool>& stopping_;
    MessageReader reader_;
    std::string unfinished_;
};

// A server on 127.0.0.1 that takes one connection and plays script over it on a thread of its own.
class ScriptedThreadServer {
public:
    explicit ScriptedThreadServer(std::function<void(ServerSide&)> script) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, script = std::move(script)] {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 60'000) != 1) return;
            connection_ = ::accept(listener_, nullptr, nullptr);
            const timeval wait{60, 0};
            ::setsockopt(connection_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            ServerSide side(connection_, stopping_);
            script(side);
            done_ = true;
        });
    }
    ~ScriptedThreadServer() {
        stopping_ = true;
        if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
        thread_.join();
        if (connection_ >= 0) ::close(connection_);
        ::close(listener_);
    }

    uint16_t Port() const { return port_; }
    bool Done() const { return done_; }

private:
    int listener_ = -1;
    std::atomic<int> connection_{-1};
    uint16_t port_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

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
// login a refusal and the text boxes. While each is open the server streams small messages nobody
// asked for, as fast as TCP lets it, up to 64 MiB; then, once the box is answered, asks for
// something the client answers at once (a refusal ends the attempt instead, and the connection).
TEST(BoxesUnderAStream, WhatTheClientHoldsUnreadStaysBoundedAndTheConnectionGoesOn) {
    struct Case {
        const char* name;
        bool returning;
        bool playing;                            // in a game, rather than logging in
        std::function<void(ServerSide&)> open;   // after the client's identification
        std::string box;                         // the text of the box under which the server streams
        std::function<void(ScriptedDialogs&)> answers;
        std::string answerKey;                   // what the client sends once the box is answered ("" none)
        int index;                               // the player index the server gave (0 none, -1 a refusal)
    };
    const Case cases[] = {
        {"MessageBox", false, true, [](ServerSide& s) { s.Send(ErrorNotice{"服务器维护中，请稍后再来。"}); },
         "服务器维护中，请稍后再来。", [](ScriptedDialogs&) {}, "", 0},
        {"Challenge", false, true, [](ServerSide& s) { s.Send(ChallengeNotice{3, 4, 20, "李四"}); },
         "有一位名叫李四的玩家向你发起挑战，是否接受？", [](ScriptedDialogs& d) { d.QueueButton(DialogButton::Cancel); },
         "ffaa", 0},
        {"Refusal", false, false, [](ServerSide& s) { s.Send(ErrorNotice{"服务器已满，请稍后再来。"}); },
         "服务器已满，请稍后再来。", [](ScriptedDialogs&) {}, "", -1},
        {"ResumeNickname", true, false, [](ServerSide& s) { s.Send(IndexAssigned{5}); }, "输入上次所用的昵称：",
         [](ScriptedDialogs& d) { d.QueueText("赵六"), d.QueueText(""); }, "nn", 5},
        {"AnotherNickname", false, false,
         [](ServerSide& s) {
             s.Send(IndexAssigned{7});
             s.NextOf("gg");
             s.Send(NicknameTaken{});
         },
         "此昵称已被其他玩家使用，请重新取名（2-10字节）", [](ScriptedDialogs& d) { d.QueueText("李四"); }, "gg", 7},
    };
    constexpr size_t kTried = 64 * kMiB;
    std::string block;
    while (block.size() < kMiB) block += FrameSplitter::Frame("zz" + std::string(98, 'x'));

    for (const Case& c : cases) {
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

// An honest server's burst while a player in a game ponders a challenge: a long list of players,
// a display text as long as a message may be, and many chat lines, more in all than the client
// holds unread. Once the box is answered all of it is there, in order.
TEST(BoxesUnderAStream, AnHonestBurstArrivesWholeAndInOrderOnceTheBoxIsAnswered) {
    PlayerList players{900, {}};
    for (int i = 1; i <= 900; ++i) players.entries.push_back({"玩家" + std::to_string(i) + "@成都，正在闲逛", i});
    const std::string longest(FrameSplitter::kMaxMessage - 2, 'a');
    constexpr int kLines = 12000;
    const auto chat = [](int i) { return "rival说：第" + std::to_string(i) + "句，有人在海岛吗？"; };
    std::atomic<bool> sent{false}, boxAnswered{false}, playing{false};
    std::string declined, watched;
    ScriptedThreadServer server([&](ServerSide& side) {
        side.Send(IdentityRequest{});
        side.Next();
        side.WaitFor(playing);
        side.Send(ChallengeNotice{3, 4, 20, "李四"});
        side.Send(players);
        side.Send(DisplayText{longest});
        for (int i = 0; i < kLines; ++i) side.Send(ChatLine{chat(i)});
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
            return mostUnread >= TcpClientControl::kMaxUnread || (sent.load() && mostUnread >= TcpClientControl::kMaxUnread / 2);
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

}  // namespace
}  // namespace lc::testing
