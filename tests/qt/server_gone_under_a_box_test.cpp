// A client with its real window and its real boxes, offscreen, and a server on loopback that
// floods the login's text box and then closes: the box goes at once, as it does when nothing
// was streamed, with no key pressed, no box follows, and the player reads why in the display box.
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "client/connect_client_shell.h"
#include "core/game.h"
#include "platform/frame_splitter.h"
#include "platform/headless_platform.h"
#include "platform/qt/main_window_view.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "support/event_loop.h"
#include "support/streaming_server.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

using testing::RunUntil;
using testing::ScriptedThreadServer;
using testing::ServerSide;

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

Settings OnPort(uint16_t port) {
    Settings settings;
    settings.port = port;
    return settings;
}

// The prompt of the login's text box open now, or empty.
QString OpenTextBox() {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box->labelText() : QString();
}

// The returning player's boxes: the server streams more than the client reads ahead while the
// first of them is up, and closes once the player is at the box named.
TEST(ServerGoneUnderABox, TheRealBoxGoesAtOnceAndThePlayerReadsWhy) {
    const struct Case {
        const char* name;
        const char* closedAt;  // the prompt of the box that is up when the server closes
    } cases[] = {
        {"Nickname", "输入上次所用的昵称："},
        {"Password", "输入密码：（如没有设置过则直接回车"},
    };
    std::string stream;
    while (stream.size() < TcpClientControl::kMaxUnread + 128 * 1024)
        stream += FrameSplitter::Frame(WriteMessage(ChatLine{Gbk("rival说：有人在海岛吗？")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> taken{false}, endNow{false}, ended{false};
        ScriptedThreadServer server([&](ServerSide& side) {
            side.Send(IdentityRequest{});
            side.Next();
            side.Send(IndexAssigned{5});
            taken = side.SendFramed(stream) && side.AllTaken(30'000);
            side.WaitFor(endNow);
            side.End(ServerSide::Ending::Close);
            ended = true;
        });
        testing::TempFolder folder;
        HeadlessPlatform headless(folder.Path(), OnPort(server.Port()));
        auto view = std::make_unique<MainWindowView>(headless.window);
        QtDialogs dialogs(view.get(), view.get());
        Platform platform{headless.window, dialogs,         headless.timer,           headless.clipboard,
                          headless.links,  headless.audio,  headless.clock,           *headless.server,
                          *headless.client, folder.Path(), OnPort(server.Port()), {}};
        Game game(platform);
        ConnectClientShell(game, {});
        view->show();
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        headless.window.SetEnabled(Control::DisplayBox, true);
        game.loginStep = LoginStep::Greeting;  // as the continue command leaves it
        headless.client->Connect("127.0.0.1", server.Port());

        // The person at the boxes: answers the nickname box where the password box is awaited,
        // then waits; should a box outstay the server by long, he answers it and those after it.
        QStringList seen;
        QElapsedTimer sinceEnd;
        qint64 goneAfterMs = -1;
        const auto answer = [](const QString& open) {
            QWidget* keys = QApplication::activeModalWidget()->focusWidget();
            if (open == QString::fromUtf8("输入上次所用的昵称：")) QTest::keyClicks(keys, "zhaoliu");
            QTest::keyClick(keys, Qt::Key_Return);
        };
        QTimer person;
        QObject::connect(&person, &QTimer::timeout, [&] {
            const QString open = OpenTextBox();
            if (!open.isEmpty() && (seen.isEmpty() || seen.constLast() != open)) seen << open;
            if (ended && !sinceEnd.isValid()) sinceEnd.start();
            if (sinceEnd.isValid() && goneAfterMs < 0 && open.isEmpty()) goneAfterMs = sinceEnd.elapsed();
            if (open.isEmpty()) return;
            if (open != QString::fromUtf8(c.closedAt) && !endNow) {
                answer(open);
            } else if (!endNow && taken) {
                endNow = true;
            } else if (sinceEnd.isValid() && sinceEnd.elapsed() > 10'000) {
                answer(open);
            }
        });
        person.start(20);
        const QString lost = QString::fromUtf8("与服务器的连接已经断开。您可以从文件菜单重新连接服务器。");
        auto* display = static_cast<QTextEdit*>(view->ControlWidget(Control::DisplayBox));
        const bool done = RunUntil([&] { return goneAfterMs >= 0 && display->toPlainText().contains(lost); }, 30'000);
        RunUntil([] { return false; }, 300);  // no other box comes
        person.stop();
        if (!OpenTextBox().isEmpty()) dialogs.CloseTextBoxes();   // the test goes on
        ASSERT_TRUE(taken.load()) << "the client's system did not take the stream";
        EXPECT_TRUE(done) << "the box stayed up after the server closed";
        EXPECT_GE(goneAfterMs, 0);
        EXPECT_LT(goneAfterMs, 10'000);
        EXPECT_EQ(seen.constLast(), QString::fromUtf8(c.closedAt)) << seen.join(" / ").toStdString();
        EXPECT_TRUE(OpenTextBox().isEmpty());
        EXPECT_TRUE(display->toPlainText().endsWith(lost + "\n")) << display->toPlainText().toStdString();
        EXPECT_FALSE(display->toPlainText().contains(QString::fromUtf8("rival说")));
        EXPECT_TRUE(headless.window.MenuEnabled(Gbk("继续游戏_重连服务器(&C)")));
        EXPECT_FALSE(headless.client->IsConnected());
    }
}

}  // namespace
}  // namespace lc
