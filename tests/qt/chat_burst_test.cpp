// A client with its real window, offscreen, and a server on loopback that sends chat lines: a
// line costs the window the same whatever the display box already holds, so that neither a burst
// of them nor a long session holds the window longer than the lines' own worth.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/connect_client_shell.h"
#include "core/game.h"
#include "platform/headless_platform.h"
#include "platform/qt/main_window_view.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "support/event_loop.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

using Clock = std::chrono::steady_clock;
using testing::RunUntil;

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

// A chat line as the server relays it, numbered.
std::string Chat(int n) { return Gbk("rival说：有人在海岛吗？我在城里等你，速来一战！第") + std::to_string(n) + Gbk("句"); }

// The time this process has worked so far: what the window's work costs, to which a busy machine
// that holds the process back adds nothing. (Client, server and window share its one thread.)
Clock::duration Worked() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

Settings OnPort(uint16_t port) {
    Settings settings;
    settings.port = port;
    return settings;
}

class ChatBurst : public ::testing::Test {
protected:
    void SetUp() override {
        TcpServerControl::Events events;
        events.clientEntered = [this](const std::string& client) {
            client_ = client;
            server_->Send(client, WriteMessage(IdentityRequest{}));
        };
        events.dataArrived = [this](const std::string&, const std::string& message) { received_.push_back(message); };
        server_->SetEvents(std::move(events));
        server_->SetAddress("127.0.0.1");
        server_->SetPort(0);
        ASSERT_TRUE(server_->Listen());
        headless_ = std::make_unique<HeadlessPlatform>(folder_.Path(), OnPort(server_->Port()));
        game_ = std::make_unique<Game>(headless_->platform);
        ConnectClientShell(*game_, {});
        view_ = std::make_unique<MainWindowView>(headless_->window);
        view_->show();
        QApplication::setActiveWindow(view_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get()));
        game_->loginStep = LoginStep::Greeting;  // as a connect command leaves it
        headless_->client->Connect("127.0.0.1", server_->Port());
        ASSERT_TRUE(RunUntil([&] { return !received_.empty(); }));   // the client's identification
        // As a game server does once the client has said who it is: its identify time-out would
        // close a connection that lasts longer than the time it gives for that.
        server_->MarkIdentified(client_);
        // The rest of the login is not played here: the client waits for no answer.
        headless_->client->ReplyArrived();
        game_->loginStep = LoginStep::Playing;
        game_->world.localPlayer.playerId = 7;
        WindowModel& window = headless_->window;
        window.SetItems(Control::MoveList, {{Gbk("海岛：城防0，过路费0两黄金，"), 0}});
    }

    // Empties the display box and fills it with lines chat lines, as a long session leaves it.
    void Fill(Control focus, int lines) {
        WindowModel& window = headless_->window;
        std::string text = Gbk("游戏加载完毕！");
        for (int i = 0; i < lines; ++i) text += "\r\n" + Chat(i);
        window.SetText(Control::DisplayBox, text);
        window.SetFocus(Control::DisplayBox);
        Settle();
        window.SetFocus(focus);
        Settle();
    }

    void Settle() {
        view_->MirrorNow();
        QCoreApplication::processEvents();
    }

    // Sends the messages, then a watcher's request, which the client answers once it has dealt
    // with them all: the work that took, the window brought up to date.
    Clock::duration Burst(const std::vector<std::string>& messages) {
        const auto start = Worked();
        for (const std::string& message : messages) server_->Send(client_, message);
        Answered();
        return Worked() - start;
    }

    // Each message alone, mirrored as it comes, as in a long session: what each took is added to
    // took.
    void OneByOne(const std::vector<std::string>& messages, std::vector<Clock::duration>& took) {
        for (const std::string& message : messages) {
            const auto start = Worked();
            server_->Send(client_, message);
            if (!Answered()) break;
            took.push_back(Worked() - start);
        }
    }

    // The watcher's request answered, and the window brought up to date.
    bool Answered() {
        received_.clear();
        server_->Send(client_, WriteMessage(WatchRequestNotice{12}));
        const bool answered = RunUntil([&] { return !received_.empty() || !headless_->client->IsConnected(); }, 60000);
        Settle();
        if (answered && !received_.empty()) return true;
        ADD_FAILURE() << "no answer: the server gave up waiting for the client";
        lost_ = true;
        return false;
    }

    QString Shown() const { return static_cast<QTextEdit*>(view_->ControlWidget(Control::DisplayBox))->toPlainText(); }

    std::unique_ptr<TcpServerControl> server_ = MakeQtTcpServer();
    std::string client_;
    std::vector<std::string> received_;
    testing::TempFolder folder_;
    std::unique_ptr<HeadlessPlatform> headless_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<MainWindowView> view_;
    bool lost_ = false;   // the client stopped answering: nothing more can be measured
};

std::vector<std::string> ChatLines(int first, int count) {
    std::vector<std::string> messages;
    for (int i = first; i < first + count; ++i) messages.push_back(WriteMessage(ChatLine{Chat(i)}));
    return messages;
}

double Ratio(Clock::duration a, Clock::duration b) {
    return std::chrono::duration<double>(a).count() / std::max(std::chrono::duration<double>(b).count(), 1e-6);
}

// What most lines took: the odd line that the system makes work longer (a page to bring in, a
// timer of its own) weighs no more than any other.
Clock::duration Median(std::vector<Clock::duration> times) {
    if (times.empty()) return Clock::duration::max();
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// The player reads in the display box, or waits in a list while the lines are told to him as
// notices. A burst into a box that holds as many lines as it keeps, and lines that come one by
// one to such a box, take no longer than into an almost empty one. The measures are taken in
// turns, as the work they cost this process: of a burst the best of three, of the lines one by
// one what most lines took.
TEST_F(ChatBurst, ALineCostsTheSameWhateverTheDisplayBoxHolds) {
    constexpr int kBurst = 1000, kTrickle = 100, kHeld = 10000;
    for (const Control focus : {Control::DisplayBox, Control::MoveList}) {
        SCOPED_TRACE(focus == Control::DisplayBox ? "reading" : "in a list");
        Clock::duration small = Clock::duration::max(), large = small;
        std::vector<Clock::duration> fewOneByOne, manyOneByOne;
        for (int round = 0; round < 3; ++round) {
            Fill(focus, 0);
            small = std::min(small, Burst(ChatLines(0, kBurst)));
            OneByOne(ChatLines(kBurst, kTrickle), fewOneByOne);
            Fill(focus, kHeld);
            large = std::min(large, Burst(ChatLines(0, kBurst)));
            OneByOne(ChatLines(kBurst, kTrickle), manyOneByOne);
            if (lost_) return;
        }
        EXPECT_LT(Ratio(large, small), 2.0) << "a burst into a full box against an empty one";
        EXPECT_LT(Ratio(Median(manyOneByOne), Median(fewOneByOne)), 2.0)
            << "a line one by one into a full box against an empty one";

        // Every line is there, in order, below what the box held, in the window as in the model.
        const QString shown = Shown();
        const std::string& text = headless_->window.Text(Control::DisplayBox);
        EXPECT_NE(text.find(Chat(kBurst - 1) + "\r\n" + Chat(kBurst) + "\r\n" + Chat(kBurst + 1) + "\r\n"), std::string::npos);
        EXPECT_TRUE(text.ends_with(Chat(kBurst + kTrickle - 2) + "\r\n" + Chat(kBurst + kTrickle - 1)));
        EXPECT_EQ(shown, ToQt(text) + '\n');
    }
}

// A burst that comes while the player waits in a list is told as a notice by its newest lines, a
// few thousand characters' worth from the start of a line, whatever the burst holds: nobody hears
// out thousands of lines, and a notice that held them all would cost the window and the screen
// reader more than the display box does. The display box keeps every line.
TEST_F(ChatBurst, ABurstInAListIsToldByItsNewestLines) {
    constexpr int kLines = 5000;
    Fill(Control::MoveList, 0);
    Burst(ChatLines(0, kLines));
    if (lost_) return;
    QString told;
    for (QLabel* label : view_->statusBar()->findChildren<QLabel*>())
        if (label->isVisible()) told = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    EXPECT_TRUE(told.endsWith(ToQt(Chat(kLines - 1)))) << told.right(200).toStdString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("rival"))) << told.left(200).toStdString();
    EXPECT_LE(told.size(), 5000) << "characters told";
    EXPECT_GE(told.size(), 2048) << "characters told";
    EXPECT_TRUE(Shown().startsWith(ToQt(Gbk("游戏加载完毕！") + "\r\n" + Chat(0))));
}

// A burst of chat lines, as a busy server's reach the client: a few dozen at a time, the window
// brought up to date after each. It costs its lines, not their square: against a burst of as
// many display texts (each replacing the box's text) that come alike in the same run, it takes a
// steady multiple (some seven times: each line is laid out and rings), far below what a box read
// whole for every few lines cost (fifty times and more at these sizes). Best of three, in turns.
TEST_F(ChatBurst, ABurstOfChatCostsItsLinesNotTheirSquare) {
    constexpr int kLines = 10000, kAtATime = 50;
    const std::vector<std::string> chat = ChatLines(0, kLines);
    std::vector<std::string> texts;
    for (int i = 0; i < kLines; ++i) texts.push_back(WriteMessage(DisplayText{Chat(i)}));
    const auto inPieces = [&](const std::vector<std::string>& messages) {
        const auto start = Worked();
        for (size_t at = 0; at < messages.size() && !lost_; at += kAtATime) {
            for (size_t i = at; i < std::min(messages.size(), at + kAtATime); ++i) server_->Send(client_, messages[i]);
            Answered();
        }
        return Worked() - start;
    };
    Clock::duration chatBurst = Clock::duration::max(), textBurst = chatBurst;
    for (int round = 0; round < 3 && !lost_; ++round) {
        Fill(Control::DisplayBox, 0);
        chatBurst = std::min(chatBurst, inPieces(chat));
        Fill(Control::DisplayBox, 0);
        textBurst = std::min(textBurst, inPieces(texts));
    }
    if (lost_) return;
    EXPECT_LT(Ratio(chatBurst, textBurst), 20.0)
        << std::chrono::duration<double>(chatBurst).count() << " s for the chat lines against "
        << std::chrono::duration<double>(textBurst).count() << " s for the display texts";
}

}  // namespace
}  // namespace lc
