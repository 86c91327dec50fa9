#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "audio/sound_effects.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "app/on_menu_quit.h"
#include "app/on_window_created.h"
#include "client/machine_secret_store.h"
#include "platform/headless_platform.h"
#include "platform/ini_file.h"
#include "platform/settings.h"
#include "protocol/wire_messages.h"
#include "server/runtime_error_handler.h"
#include "support/event_loop.h"
#include "support/http_test_server.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

constexpr const char* kLoadedStart = "游戏加载完毕！\r\n";
constexpr const char* kLoadedEnd = "\r\n按回车键继续下一步，按空格键查看游戏操作说明。";

class StartUp : public ::testing::Test {
protected:
    void TearDown() override { SetRuntimeErrorHandler(nullptr); }

    // Starts an instance in the temporary folder with the given config.ini (none when empty).
    Game& Start(const std::string& config = "", const std::string& site = "") {
        if (!config.empty()) std::ofstream(folder / "config.ini", std::ios::binary) << config;
        Settings settings;
        settings.communitySiteBaseAddress = site;
        return StartWith(settings);
    }
    Game& StartWith(const Settings& settings) {
        headless = std::make_unique<HeadlessPlatform>(folder.Path(), settings);
        game = std::make_unique<Game>(headless->platform);
        OnWindowCreated(*game);
        // The announcement loads off the window thread; start-up ends when it has come.
        EXPECT_TRUE(testing::RunUntil([&] { return game->pages.Idle(); }));
        return *game;
    }

    testing::TempFolder folder;
    std::unique_ptr<HeadlessPlatform> headless;
    std::unique_ptr<Game> game;
};

TEST_F(StartUp, EndsWithOnlyTheDisplayBoxAndHelpLive) {
    Game& g = Start();
    WindowModel& window = headless->window;
    EXPECT_EQ(window.Caption(), "列城烽烟(V1.82");
    EXPECT_EQ(window.Text(Control::DisplayBox), std::string(kLoadedStart) + kLoadedEnd);
    EXPECT_EQ(window.Focus(), Control::DisplayBox);
    for (Control c : {Control::InputBox, Control::MoveList, Control::SelectionList}) EXPECT_FALSE(window.Enabled(c));
    EXPECT_TRUE(window.Enabled(Control::DisplayBox));
    for (const char* menu : {"文件(&F)", "设置(&S)", "查看(&V)", "互动(&D)"}) EXPECT_FALSE(window.MenuEnabled(menu)) << menu;
    EXPECT_TRUE(window.MenuEnabled("帮助(&H)"));
    // Keys reach the display box only.
    EXPECT_TRUE(window.PressKey(Control::DisplayBox, vk::kReturn));
    EXPECT_FALSE(window.PressKey(Control::InputBox, vk::kReturn));

    ASSERT_EQ(headless->dialogs.History().size(), 1u);
    EXPECT_EQ(headless->dialogs.History()[0].caption, "欢迎");
    EXPECT_EQ(headless->dialogs.History()[0].text,
              "欢迎进入列城烽烟！回车后加载游戏，等候几秒后听到‘叮’的一声即进入游戏！");
    ASSERT_FALSE(headless->audio.effects.empty());
    EXPECT_EQ(headless->audio.effects.back(), folder / "sounds" / "ok.wav");  // the last step
    EXPECT_EQ(g.world.listMode, ListMode::Welcome);
    EXPECT_EQ(g.world.roster.Count(), 443);
    EXPECT_EQ(g.world.mapGrid.Count(), 8);
    EXPECT_EQ(g.world.comboTracker.KeyItems(), std::vector<int>{0});
    EXPECT_EQ(g.world.lordIds.Count(), 44);
    EXPECT_FALSE(g.world.diskInfo.model.empty() && g.world.diskInfo.serial.empty());
}

TEST_F(StartUp, ConfigMarksFollowOnlyTheExactWords) {
    struct Case {
        const char* config;
        bool musicStopped;
        bool chatAccepted;
    } cases[] = {
        {"[huaxia]\r\nmusicstop=真\r\nchatok=假\r\n", true, false},
        {"[huaxia]\r\nmusicstop=1\r\nchatok=\r\n", false, true},
        {"[huaxia]\r\nchatok=否\r\n", false, true},
        {"[other]\r\nmusicstop=真\r\n", false, true},
    };
    for (const auto& c : cases) {
        Start(c.config);
        EXPECT_EQ(headless->window.MenuChecked("停止(&P)"), c.musicStopped) << c.config;
        EXPECT_EQ(headless->window.MenuChecked("自动接受公聊(&M)"), c.chatAccepted) << c.config;
        // The title music plays whatever the file says; the next piece honours the mark.
        EXPECT_EQ(headless->audio.openPiece, folder / "music" / "title.mp3");
        EXPECT_EQ(headless->audio.state, AudioOutput::kPlaying);
        PlayMusic(*game, "battle");
        EXPECT_EQ(headless->audio.state == AudioOutput::kPlaying, !c.musicStopped);
    }
}

TEST_F(StartUp, ReadsServerAndNicknameWithoutWritingConfig) {
    Game& g = Start("[huaxia]\r\nserver=10.0.0.8\r\nname=赵云\r\n");
    EXPECT_EQ(g.world.localPlayer.serverAddress, "10.0.0.8");
    EXPECT_EQ(g.world.savedNickname, "赵云");
    EXPECT_EQ(ReadWholeFile(folder / "config.ini"), "[huaxia]\r\nserver=10.0.0.8\r\nname=赵云\r\n");
}

TEST_F(StartUp, ShowsTheAnnouncementOfTheSite) {
    testing::HttpTestServer site;
    site.SetPage("/gonggao.htm", "<html><body>\r\n本周六举行比武大会\r\n</body></html>");
    Start("", site.BaseAddress());
    EXPECT_EQ(headless->window.Text(Control::DisplayBox),
              std::string(kLoadedStart) + "本周六举行比武大会" + kLoadedEnd);
}

TEST_F(StartUp, ABaseAddressEndingInASlashStillFindsThePage) {
    testing::HttpTestServer site;
    site.SetPage("/gonggao.htm", "<body>\r\n开服了\r\n</body>");
    Start("", site.BaseAddress() + "/");
    EXPECT_EQ(headless->window.Text(Control::DisplayBox), std::string(kLoadedStart) + "开服了" + kLoadedEnd);
}

TEST_F(StartUp, ASlowSiteGivesAnEmptyAnnouncementWithinTheTimeOut) {
    testing::HttpTestServer site;
    site.SetPage("/gonggao.htm", "<body>\r\nlate\r\n</body>");
    site.SetDelayMs(60'000);  // far longer than the 8 s a fetch may take
    Start("", site.BaseAddress());
    EXPECT_EQ(headless->window.Text(Control::DisplayBox), std::string(kLoadedStart) + kLoadedEnd);
}

// What settings.ini holds that the program does not understand is said once, as it starts, in
// the loaded text: which setting, and what is used instead.
TEST_F(StartUp, SaysOnceWhichSettingWasNotUnderstoodAndWhatIsUsed) {
    const std::string badPort = "程序目录下settings.ini中的port（端口）看不懂，应该是1到65535之间的整数，本次使用19820。";
    const std::string allDefaults = "本次全部使用默认设置，端口为19820。";
    std::mt19937 random(49);
    std::string noise(4096, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    struct Case {
        const char* name;
        std::string file;  // empty: settings.ini is a folder
        std::string said;  // empty: nothing
        int port;
    } cases[] = {
        {"Letters", "[settings]\r\nport=abc\r\n", badPort, 19820},
        {"TooHigh", "[settings]\r\nport=70000\r\n", badPort, 19820},
        {"Negative", "[settings]\r\nport=-1\r\n", badPort, 19820},
        {"Folder", "", "程序目录下的settings.ini读不出来，" + allDefaults, 19820},
        {"RandomBytes", noise, "程序目录下的settings.ini看不懂，" + allDefaults, 19820},
        {"ALineAmongGoodOnes", "[settings]\r\nport=19821\r\nport 19822\r\n",
         "程序目录下settings.ini的第3行看不懂，已略过。", 19821},
        {"NoConnections", "[settings]\r\nmaxConnections=0\r\n",
         "程序目录下settings.ini中的maxConnections（服务器同时保持的连线总数）看不懂，应该是1或更大的整数，本次使用176。", 19820},
        {"Good", "; the host's\r\n[settings]\r\nport=19821\r\n\r\n[machinesecrets]\r\na:1_b=c\r\n", "", 19821},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / "settings.ini";
        std::filesystem::remove_all(file);
        if (c.file.empty())
            std::filesystem::create_directory(file);
        else
            std::ofstream(file, std::ios::binary) << c.file;
        StartWith(LoadSettings(file));
        EXPECT_EQ(headless->platform.settings.port, c.port);
        const std::string shown = headless->window.Text(Control::DisplayBox);
        EXPECT_EQ(shown, kLoadedStart + (c.said.empty() ? "" : c.said + "\r\n") + kLoadedEnd);
        EXPECT_EQ(headless->dialogs.History().size(), 1u);  // the welcome box alone
    }
}

class Quit : public StartUp {};

TEST_F(Quit, RefusedWhileAGeneralFightsAndAllowedAfterTheBattle) {
    Game& g = Start("[huaxia]\r\nserver=1.2.3.4\r\n; keep\r\n");
    g.world.localPlayer.state = 1;
    g.world.ownFighter.SetName("赵云");
    headless->timer.SetPeriod(1000);
    const size_t effects = headless->audio.effects.size();
    OnMenuQuit(g);
    EXPECT_EQ(headless->audio.effects.size(), effects + 1);
    EXPECT_EQ(headless->audio.effects.back(), folder / "sounds" / "warn.wav");
    EXPECT_FALSE(headless->window.Destroyed());
    EXPECT_EQ(headless->timer.Period(), 1000);
    EXPECT_EQ(IniRead(folder / "config.ini", "huaxia", "musicstop"), "");

    g.world.ownFighter = g.world.blankEntity.Clone();  // the battle is over, state still 1
    g.world.localPlayer.nickname = "子龙";
    headless->window.SetMenuChecked("停止(&P)", true);
    headless->window.SetMenuChecked("自动接受公聊(&M)", false);
    OnMenuQuit(g);
    EXPECT_TRUE(headless->window.Destroyed());
    EXPECT_EQ(headless->timer.Period(), 0);
    EXPECT_EQ(ReadWholeFile(folder / "config.ini"),
              "[huaxia]\r\nserver=1.2.3.4\r\n; keep\r\nname=子龙\r\nmusicstop=真\r\nchatok=假\r\n");
}

// The player's files as he keeps them: config.ini behind a link takes the quit's choices in the
// file it leads to, a read-only one is left as it is, and so is the link to the server's
// snapshot, which the save writes through.
TEST_F(Quit, WritesThroughLinksAndLeavesAReadOnlyConfigAsItIs) {
    std::filesystem::create_directory(folder / "kept");
    std::ofstream(folder / "kept" / "config.ini", std::ios::binary) << "[huaxia]\r\nserver=1.2.3.4\r\n";
    std::filesystem::create_symlink("kept/config.ini", folder / "config.ini");
    std::ofstream(folder / "kept" / "serverlog.ini", std::ios::binary) << "";
    std::filesystem::create_symlink(folder / "kept" / "serverlog.ini", folder / "serverlog.ini");
    Game& g = Start();
    g.world.localPlayer.nickname = "子龙";
    g.world.serverState.hostName = "host";
    headless->platform.settings.snapshotPassword = "Q7w2Er9T";
    OnMenuQuit(g);
    EXPECT_TRUE(headless->window.Destroyed());
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "config.ini"));
    EXPECT_EQ(IniRead(folder / "kept" / "config.ini", "huaxia", "name"), "子龙");
    EXPECT_EQ(IniRead(folder / "kept" / "config.ini", "huaxia", "server"), "1.2.3.4");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "serverlog.ini"));
    EXPECT_GT(std::filesystem::file_size(folder / "kept" / "serverlog.ini"), 0u);

    std::filesystem::remove(folder / "config.ini");
    const std::string readOnly = "[huaxia]\r\nname=孔明\r\n";
    std::ofstream(folder / "config.ini", std::ios::binary) << readOnly;
    ::chmod((folder / "config.ini").c_str(), 0444);
    Game& again = Start();
    again.world.localPlayer.nickname = "子龙";
    OnMenuQuit(again);
    EXPECT_TRUE(headless->window.Destroyed());
    EXPECT_EQ(ReadWholeFile(folder / "config.ini"), readOnly);
    EXPECT_EQ(std::filesystem::status(folder / "config.ini").permissions() & std::filesystem::perms::all,
              static_cast<std::filesystem::perms>(0444));
}

TEST_F(Quit, AClientLeavesTheSnapshotAlone) {
    std::ofstream(folder / "serverlog.ini") << "saved earlier";
    Game& g = Start();
    OnMenuQuit(g);
    EXPECT_TRUE(headless->window.Destroyed());
    EXPECT_EQ(ReadWholeFile(folder / "serverlog.ini"), "saved earlier");
}

TEST_F(Quit, AServerWhoseSnapshotCannotBeWrittenAsksBeforeItEnds) {
    Game& g = Start();
    g.world.serverState.hostName = "host";
    PlayerRecord player = g.world.playerTemplate;
    player.nickname = "甲";
    g.world.playerTable.Append(player);
    headless->platform.settings.snapshotPassword = "Q7w2Er9T";
    std::filesystem::create_directory(folder / "serverlog.ini");  // nothing can replace it
    headless->timer.SetPeriod(1000);

    headless->dialogs.QueueButton(DialogButton::No);
    OnMenuQuit(g);
    EXPECT_FALSE(headless->window.Destroyed());
    EXPECT_EQ(headless->timer.Period(), 1000);  // the server runs on
    const auto& asked = headless->dialogs.History().back();
    EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::YesNo);
    EXPECT_EQ(asked.caption, "存档失败");
    EXPECT_NE(asked.text.find("serverlog.ini"), std::string::npos);

    headless->dialogs.QueueButton(DialogButton::Yes);
    OnMenuQuit(g);
    EXPECT_TRUE(headless->window.Destroyed());
}

// A signal ends the program as the quit command does, with no question and even in a battle:
// nobody may be there to answer.
TEST_F(Quit, ASignalEndsWithoutAQuestionAndSaysWhetherTheSnapshotWasWritten) {
    Game& client = Start("[huaxia]\r\nserver=1.2.3.4\r\n");
    client.world.localPlayer.nickname = "子龙";
    client.world.localPlayer.state = 1;
    client.world.ownFighter.SetName("赵云");
    headless->timer.SetPeriod(1000);
    EXPECT_EQ(QuitOnSignal(client, SIGTERM, true), 0);
    EXPECT_TRUE(headless->window.Destroyed());
    EXPECT_EQ(headless->timer.Period(), 0);
    EXPECT_EQ(IniRead(folder / "config.ini", "huaxia", "name"), "子龙");
    EXPECT_FALSE(std::filesystem::exists(folder / "serverlog.ini"));

    Game& server = Start();
    server.world.serverState.hostName = "host";
    server.world.playerTable.Append(server.world.playerTemplate);
    headless->platform.settings.snapshotPassword = "Q7w2Er9T";
    std::filesystem::create_directory(folder / "serverlog.ini");
    const size_t boxes = headless->dialogs.History().size();
    EXPECT_EQ(QuitOnSignal(server, SIGHUP, true), 1);
    EXPECT_TRUE(headless->window.Destroyed());
    EXPECT_EQ(headless->dialogs.History().size(), boxes);
}

// After a signal's saving the program ends at once, and nothing writes later: a machine's
// secret that came just before, still waiting behind writes that keep the disk busy, is in
// settings.ini when the saving ends.
TEST_F(Quit, ASignalsSavingWritesTheMachineSecretsThatWait) {
    Game& g = Start("[huaxia]\r\nserver=1.2.3.4\r\n");
    g.world.localPlayer.nickname = "子龙";
    g.world.localPlayer.serverAddress = "1.2.3.4";
    for (int i = 0; i < 300; ++i) g.iniWriter.Write(folder / ("busy" + std::to_string(i) + ".ini"), "s", "k", "v");
    KeepMachineSecret(g, WriteMessage(MachineSecret{"7e3a9c01d25b"}));
    EXPECT_EQ(QuitOnSignal(g, SIGTERM, true), 0);
    EXPECT_NE(ReadWholeFile(folder / "settings.ini").find("=7e3a9c01d25b"), std::string::npos);
    EXPECT_EQ(IniRead(folder / "busy299.ini", "s", "k"), "v");
}

TEST_F(StartUp, AFatalErrorIsCopiedToTheClipboardAndStopsAServersTimer) {
    Game& g = Start();
    headless->timer.SetPeriod(1000);
    EXPECT_EQ(HandleRuntimeError(g, 9, "Subscript out of range"), 0);
    EXPECT_EQ(headless->clipboard.Text(), "错误代码：\r\n9\r\n错误 文本：\r\nSubscript out of range");
    EXPECT_EQ(headless->timer.Period(), 1000);  // a client keeps its timer

    g.world.serverState.hostName = "host";
    g.world.playerTable.Append(g.world.playerTemplate);
    // The handler registered at start-up is the one a fatal error reaches.
    SetFatalExit([](int, const std::string&) {});
    GuardEvent([&] { g.world.roster[444].GetName(); });
    SetFatalExit(nullptr);
    EXPECT_EQ(headless->timer.Period(), 0);
    EXPECT_NE(headless->clipboard.Text().find("错误代码：\r\n9\r\n"), std::string::npos);
}

}  // namespace
}  // namespace lc
