// What a host and a player are told at the edges of hosting and joining: an instance that hosts
// no server, a server built without the outside sites, the chat mark on joining, and programs
// that a signal stops.
#include <QProcess>
#include <QTcpServer>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "client/public_chat.h"
#include "game_roads.h"
#include "platform/ini_file.h"
#include "platform/protected_file.h"
#include "protocol/wire_messages.h"
#include "server/dispatch_client_message.h"
#include "support/http_test_server.h"
#include "support/temp_folder.h"

#if !defined(LC_PROGRAM) || !defined(LC_HOST_PROGRAM)
#error "the build names the programs in LC_PROGRAM and LC_HOST_PROGRAM"
#endif

namespace lc {
namespace {

using testing::Instance;
using testing::OnPort;
using testing::RunUntil;

// A port that nothing listens on now.
uint16_t FreePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// A player who reaches an instance that never built a server is told so, and may connect
// elsewhere at once; the instance keeps no record of him.
TEST(NoServerHere, AContactIsToldAndMayTryAgain) {
    Instance idle;
    Instance player(OnPort(idle.headless.server->Port()));
    WindowModel& window = player.headless.window;
    ASSERT_TRUE(window.PressKey(Control::DisplayBox, vk::kReturn));
    player.headless.dialogs.QueueText("张三");
    player.headless.dialogs.QueueText("127.0.0.1");
    ASSERT_TRUE(window.ChooseMenu("新游戏_首次连接服务器(&N)"));
    ASSERT_TRUE(RunUntil([&] { return window.MenuEnabled("新游戏_首次连接服务器(&N)"); }));
    const auto& boxes = player.headless.dialogs.History();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, kNoServerHere);
    EXPECT_EQ(player.Locked([](World& w) { return w.ownGenerals.Count(); }), 0);
    EXPECT_EQ(idle.Locked([](World& w) { return w.playerTable.Count(); }), 0);
}

// With no IP-lookup site and no address page (the settings as shipped), the address box
// offers no lookup, and the news names no blank address.
TEST(BuiltWithoutOutsideSites, TheBoxOffersNoLookupAndTheNewsNoBlankAddress) {
    Instance host;
    testing::BuildServer(host);
    const auto& box = host.headless.dialogs.History().back();
    EXPECT_EQ(box.caption, "获取服务器地址");
    EXPECT_EQ(box.text.find("查询"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("取消"), std::string::npos) << box.text;
    EXPECT_TRUE(host.headless.links.Opened().empty());
    const std::string news = host.Locked([](World& w) { return w.serverState.newsLog[1]; });
    EXPECT_EQ(news.find("服务器地址："), std::string::npos) << news;
    EXPECT_EQ(news.rfind("列城烽烟战场建立成功！\r\n内网地址（局域网内部连机使用）：\r\n", 0), 0u) << news;
}

// The mark "自动接受公聊" is ticked as the game starts: the player hears the chat from the first
// line on, without touching the mark.
TEST(ChatMark, APlayerWhoTakesChatHearsItFromTheStart) {
    Instance host;
    const int port = testing::BuildServer(host);
    Instance listener(OnPort(port)), speaker(OnPort(port));
    ASSERT_TRUE(testing::JoinWithNewGame(listener, "甲"));
    ASSERT_TRUE(testing::JoinWithNewGame(speaker, "乙"));
    ASSERT_TRUE(listener.headless.window.MenuChecked("自动接受公聊(&M)"));
    EXPECT_TRUE(RunUntil([&] {
        return host.Locked([](World& w) { return w.playerTable.Count() == 2 && w.playerTable[1].acceptsChat == 1; });
    }));
    speaker.Locked([](World& w) { return w.localPlayer.busy = 0; });
    speaker.headless.window.SetText(Control::InputBox, "大家好");
    SendPublicChat(speaker.game);
    EXPECT_TRUE(RunUntil([&] {
        return listener.headless.window.Text(Control::DisplayBox).find("乙说：大家好") != std::string::npos;
    }));
}

// The page that tells the server its outside address loads off the window thread: building
// returns at once, players are greeted and join meanwhile, and the address is told once the page
// has come.
TEST(AddressPage, LoadsWhilePlayersAreGreeted) {
    testing::HttpTestServer web;
    web.SetPage("/ip", "<p>你的地址 '198.51.100.7' </p>");
    web.Hold();
    Settings settings;
    settings.addressPage = web.BaseAddress() + "/ip";
    Instance host(settings);
    const int port = testing::BuildServer(host);
    EXPECT_EQ(host.headless.dialogs.Pending(), 1u);  // the address box waits for the page
    EXPECT_EQ(host.Locked([](World& w) { return w.serverState.externalAddress; }), "");
    EXPECT_EQ(host.headless.window.Text(Control::DisplayBox), "服务器建立成功，正在从网上查询服务器的外网地址，请稍候……");

    Instance player(OnPort(port));
    ASSERT_TRUE(testing::JoinWithNewGame(player, "甲"));
    EXPECT_EQ(host.headless.dialogs.Pending(), 1u);

    web.Release();
    ASSERT_TRUE(RunUntil([&] { return host.game.pages.Idle(); }));
    EXPECT_EQ(host.Locked([](World& w) { return w.serverState.externalAddress; }), "198.51.100.7");
    EXPECT_EQ(host.headless.clipboard.Text(), "198.51.100.7");
    EXPECT_EQ(host.headless.dialogs.History().back().caption, "获取服务器地址");
    EXPECT_EQ(host.headless.window.Text(Control::DisplayBox)
                  .rfind("服务器建立成功，您的服务器外网地址已经复制到剪贴板，具体是：\r\n198.51.100.7\r\n", 0),
              0u);
    EXPECT_NE(host.Locked([](World& w) { return w.serverState.newsLog[1]; }).find("198.51.100.7"), std::string::npos);
}

// ---- Programs stopped by a signal: the real one, and the program's own assembly hosting as a
// person makes it host, through its window.

// The program beside its own files in a folder of its own (it keeps them beside itself).
std::filesystem::path PlaceProgram(const std::filesystem::path& folder) {
    const std::filesystem::path program = folder / "liecheng";
    std::error_code error;
    std::filesystem::create_hard_link(LC_PROGRAM, program, error);
    if (error) std::filesystem::copy_file(LC_PROGRAM, program);
    return program;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A program started in the folder on the offscreen platform.
struct Started {
    QProcess process;

    Started(const std::filesystem::path& program, const std::filesystem::path& folder) {
        process.setWorkingDirectory(QString::fromStdString(folder.string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString(program.string()), {});
        EXPECT_TRUE(process.waitForStarted(30000));
    }
    ~Started() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(30000);
    }
    // Its standard error so far.
    std::string Said() {
        said += process.readAllStandardError().toStdString();
        return said;
    }
    // The signal, then the end: true when the program ended by itself.
    bool EndWith(int signal) {
        if (::kill(static_cast<pid_t>(process.processId()), signal) != 0) return false;
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    }
    std::string said;
};

// A player's connection to a program; the messages it gets.
struct Player {
    std::unique_ptr<TcpClientControl> control = MakeQtTcpClient();
    std::vector<std::string> inbox;
    bool connected = false, failed = false;

    Player() {
        control->SetEvents({.connected = [this] { connected = true; },
                            .connectFailed = [this](const std::string&) { failed = true; },
                            .dataArrived = [this](const std::string& m) { inbox.push_back(m); },
                            .disconnected = [] {}});
    }
    // The program takes a moment to start listening: tried until it does.
    bool Connect(uint16_t port, std::chrono::seconds patience = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            failed = false;
            control->Connect("127.0.0.1", port, 2000);
            RunUntil([&] { return connected || failed; }, 5000);
            if (connected) return true;
            RunUntil([] { return false; }, 200);
        }
        return false;
    }
    // The next message starting with code, waited for.
    std::string Await(const std::string& code) {
        std::string found;
        RunUntil(
            [&] {
                for (const std::string& m : inbox)
                    if (m.rfind(code, 0) == 0) found = m;
                return !found.empty();
            },
            30000);
        return found;
    }
};

// A hosting program that a signal stops saves its snapshot, players and all, and ends with 0.
TEST(HostProgram, ASignalSavesTheSnapshotAndEndsTheProgram) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        testing::TempFolder folder;
        WriteFile(folder / "settings.ini", "[settings]\r\nsnapshotPassword=Q7w2Er9T\r\n");
        Started host(LC_HOST_PROGRAM, folder.Path());
        ASSERT_TRUE(RunUntil([&] { return host.Said().find("hosting ") != std::string::npos; }, 60000)) << host.Said();
        const uint16_t port = static_cast<uint16_t>(std::stoi(host.Said().substr(host.Said().find("hosting ") + 8)));
        ASSERT_NE(port, 0);

        // A player joins, so that the server holds a record worth keeping.
        Player player;
        ASSERT_TRUE(player.Connect(port));
        ASSERT_EQ(player.Await("bb"), "bb");
        player.control->Send(WriteMessage(ClientIdentification{1, "列城烽烟", "(V1.82", "DISK-SIGNAL"}));
        ASSERT_EQ(player.Await("ii").substr(0, 4), "iidd") << "the program hosts no server";
        player.control->Send(WriteMessage(NicknameRegistration{"信号甲"}));
        ASSERT_FALSE(player.Await("iigg").empty());

        ASSERT_TRUE(host.EndWith(signal));
        EXPECT_EQ(host.process.exitCode(), 0);
        EXPECT_NE(host.Said().find("the server's snapshot is saved in"), std::string::npos) << host.Said();
        std::string snapshot;
        ASSERT_EQ(ReadProtectedText(folder / "serverlog.ini", "Q7w2Er9T", snapshot), ProtectedFileStatus::Ok);
        EXPECT_NE(snapshot.find("信号甲"), std::string::npos);
    }
}

// The real program waits at its welcome box whatever settings.ini says (no setting builds a
// server without the player); a signal there ends it at once, with nothing to save yet: the
// player's config.ini, not read yet, stays as it was, and no snapshot is written.
TEST(RealProgram, ASignalAtTheWelcomeBoxEndsItAndLeavesTheFilesAlone) {
    testing::TempFolder folder;
    const std::filesystem::path program = PlaceProgram(folder.Path());
    const std::string config = "[huaxia]\r\nname=老玩家\r\nmusicstop=真\r\nchatok=假\r\n";
    WriteFile(folder / "config.ini", config);
    // The program listens on the port its settings name from the start; the welcome box comes
    // right after. A port found free may be taken by another test before the program binds it:
    // then another one is tried.
    std::optional<Started> started;
    bool listening = false;
    for (int tries = 0; tries < 3 && !listening; ++tries) {
        started.reset();
        const uint16_t port = FreePort();
        WriteFile(folder / "settings.ini", "[settings]\r\nport=" + std::to_string(port) + "\r\nhostPlayers=15\r\n");
        started.emplace(program, folder.Path());
        Player probe;
        listening = probe.Connect(port, std::chrono::seconds(20));
    }
    ASSERT_TRUE(listening) << started->Said();
    RunUntil([] { return false; }, 500);

    ASSERT_TRUE(started->EndWith(SIGTERM)) << "ended by the signal itself, not by the program";
    EXPECT_EQ(started->process.exitCode(), 0);
    EXPECT_EQ(ReadWholeFile(folder / "config.ini"), config);
    EXPECT_FALSE(std::filesystem::exists(folder / "serverlog.ini"));
    EXPECT_EQ(started->Said().find("hosting"), std::string::npos) << started->Said();
}

}  // namespace
}  // namespace lc
