// A blind player's first steps, heard through Orca: the real program on a private X display
// with Orca reading it, driven by real key presses, against a server and a rival player that
// run in this test on loopback. Every step waits for what Orca says; what it must say is every
// text the game shows, whole and once, and the line of every list that takes the focus; and
// nothing old again when the focus only comes back from a menu or a dialog.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../integration/instance.h"
#include "client/public_chat.h"
#include "core/list_mode.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "server/server_logs.h"
#include "burst_relay.h"
#include "screen_reader_session.h"
#include "support/event_loop.h"
#include "support/http_test_server.h"

#ifndef LC_PROGRAM
#error "the build names the program in LC_PROGRAM"
#endif

namespace lc {
namespace {

using testing::Instance;
using testing::PressEnterOnRow;
using testing::RowStartingWith;
using testing::RunUntil;
using testing::WaitOutBusy;
using testing::BurstRelay;
using testing::ScreenReaderSession;

// Game texts are GBK; this test is written in UTF-8 like Orca's log.
std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

// The program beside its own settings.ini (the port of the test's server, the community site
// when there is one) in a folder of its own: it reads its settings and writes its config.ini
// beside itself.
std::filesystem::path InstallProgram(const std::filesystem::path& folder, int port, const std::string& site) {
    const std::filesystem::path program = folder / "liecheng";
    std::error_code linked;
    std::filesystem::create_hard_link(LC_PROGRAM, program, linked);
    if (linked) std::filesystem::copy_file(LC_PROGRAM, program);
    std::ofstream settings(folder / "settings.ini");
    settings << "[settings]\r\nport=" << port << "\r\n";
    if (!site.empty()) settings << "communitySiteAddress=" << site << "\r\n";
    return program;
}

int ListModeOf(Instance& i) { return i.Locked([](World& w) { return w.listMode; }); }

class OrcaPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(session.Start(why)) << why << "\n" << session.LogTail();
        // The server, built through its menu.
        ASSERT_TRUE(host.headless.window.PressKey(Control::DisplayBox, vk::kReturn));
        host.headless.dialogs.QueueText("15");
        host.headless.dialogs.QueueButton(DialogButton::Ok);
        ASSERT_TRUE(host.headless.window.ChooseMenu(Gbk("建立服务器(&S)")));
        port = host.headless.server->Port();
        ASSERT_NE(port, 0);
    }

    // A failed run leaves Orca's whole log and the desktop commands' output in the working
    // folder, to be read.
    void TearDown() override {
        if (HasFailure()) {
            std::error_code ignored;
            for (const char* log : {"orca-debug.log", "commands.log", "bus-events.log"})
                std::filesystem::copy_file(session.Folder() / log, log, std::filesystem::copy_options::overwrite_existing,
                                           ignored);
        }
    }

    Settings OnPort() const {
        Settings settings;
        settings.port = port;
        return settings;
    }
    // A player of this process joins with a new game, as from a machine of his own, or from the
    // machine that the program on the desktop runs on.
    void Join(Instance& i, const char* nickname, bool fromThisMachine = false) {
        if (!fromThisMachine)
            i.Locked([&](World& w) { return w.diskInfo.serial = std::string("DISK-") + nickname, 0; });
        ASSERT_TRUE(i.headless.window.PressKey(Control::DisplayBox, vk::kReturn));
        i.headless.dialogs.QueueText(nickname);
        i.headless.dialogs.QueueText("127.0.0.1");
        ASSERT_TRUE(i.headless.window.ChooseMenu(Gbk("新游戏_首次连接服务器(&N)")));
        ASSERT_TRUE(RunUntil([&] { return i.Locked([](World& w) { return w.ownGenerals.Count(); }) == 1; }));
    }
    // The player's program on the desktop that Orca reads, past its welcome box and loaded text.
    void StartPlayer(const std::string& site = {}) {
        const std::filesystem::path program = InstallProgram(playerFolder.Path(), port, site);
        ASSERT_TRUE(player.Start({program.string()}, session.Environment(), playerFolder / "player.log"));
        ASSERT_TRUE(Hear({"欢迎进入"}));
        ASSERT_TRUE(session.Keys({"Return"}));
        ASSERT_TRUE(Hear({"游戏加载完毕", "按回车键继续下一步"}));
        // Enter replaces the text while the box has the focus.
        ASSERT_TRUE(session.Keys({"Return"}));
        ASSERT_TRUE(Hear({"开始游戏！", "按ALT展开游戏菜单"}));
    }

    // Waits for an utterance holding every fragment, after what was heard before; fails with
    // the speech heard so far.
    [[nodiscard]] bool Hear(const std::vector<std::string>& fragments, int deadlineMs = 60000) {
        int at = -1;
        // This process's server and rival go on meanwhile.
        RunUntil([&] { return (at = session.FindSpeech(fragments, heard)) >= 0; }, deadlineMs);
        if (at < 0) {
            if (deadlineMs < 60000) return false;
            ADD_FAILURE() << "Orca never said " << ::testing::PrintToString(fragments) << "; it said:\n" << Said(0);
            return false;
        }
        heard = static_cast<size_t>(at) + 1;
        return true;
    }
    // Presses the key until the server's record of the player holds: the game's request
    // throttle may refuse a key with a sound alone, and a person then presses it again.
    [[nodiscard]] bool PressUntil(const std::string& key, const std::function<bool(const PlayerRecord&)>& has) {
        for (int tries = 0; tries < 10; ++tries) {
            if (!session.Keys({key})) return false;
            if (RunUntil([&] { return RecordHas("orca", has); }, 3000)) return true;
        }
        return false;
    }
    // Opens a menu with its Alt key and walks down to the item, hearing each line as a person
    // would before the next key, then chooses it.
    // A person who did not hear the item closes the menu, when it is open (the first Esc closes
    // it, the second leaves the menu bar; an Esc that reached the display box would change the
    // stance), and walks it once more.
    [[nodiscard]] bool ChooseMenuItem(const std::string& altKey, const std::string& firstItem, const std::string& item) {
        for (int walks = 0; walks < 3; ++walks) {
            if (WalkMenuTo(altKey, firstItem, item)) return session.Keys({"Return"});
            if (MenuOpen() && !session.Keys({"Escape", "Escape"})) return false;
            Serve(1000);
        }
        return false;
    }
    // Whether a menu of the player's program is open: it is a window of its own.
    bool MenuOpen() const { return session.VisibleWindows(player.Pid()) > 1; }
    // Opens the menu with one quick chord and goes down until Orca reads the item; a loaded Orca
    // may say something else first, so each step waits a while for it.
    [[nodiscard]] bool WalkMenuTo(const std::string& altKey, const std::string& firstItem, const std::string& item) {
        if (!session.Chord(altKey) || !Hear({firstItem}, 15000)) return false;
        for (int downs = 0; downs < 12; ++downs) {
            const size_t before = session.Speech().size();
            if (!session.Keys({"Down"})) return false;
            if (!RunUntil([&] { return session.Speech().size() > before; }, 15000)) return false;
            if (Hear({item}, 1500)) return true;
        }
        return false;
    }
    // Whether the server's record of the player holds; false while there is none.
    bool RecordHas(const std::string& nickname, const std::function<bool(const PlayerRecord&)>& has) {
        return host.Locked([&](World& w) {
            for (int i = 1; i <= w.playerTable.Count(); ++i)
                if (w.playerTable[i].nickname == nickname) return has(w.playerTable[i]);
            return false;
        });
    }
    // Chooses an item of the file menu, walking down to it by what Orca reads.
    [[nodiscard]] bool ChooseFileMenuItem(const std::string& item) {
        return ChooseMenuItem("alt+f", "从推荐服务器IP进入新游戏或继续游戏", item);
    }
    // Answers a box once Orca has named its field, as a person waits to. Now and then Orca hears
    // of the field's caret before its focus, takes the field for known and says nothing of the
    // box: after a while the person answers all the same.
    [[nodiscard]] bool Answer(const std::string& prompt, const std::string& text) {
        return TypeInto(prompt, text) && session.Keys({"Return"});
    }
    // Types the answer into a box once Orca has named its field, Enter still to press.
    [[nodiscard]] bool TypeInto(const std::string& prompt, const std::string& text) {
        if (!Hear({prompt}, 10000)) Serve(1000);
        return session.Type(text);
    }
    // Answers the three boxes of 继续游戏_重连服务器 (the server, the nickname, the password).
    [[nodiscard]] bool Resume(const std::string& nickname, const std::string& password) {
        return ChooseFileMenuItem("继续游戏_重连服务器") && Answer("请输入服务器IP地址", "127.0.0.1") &&
               Answer("输入上次所用的昵称", nickname) && Answer("输入密码", password);
    }
    // Orca reads the window's status line (Orca+Enter on the keypad, twice), as a player asks
    // where he stands; a loaded Orca may take the two presses for two single ones, and he asks
    // again. What Orca says late for the presses before, he hears out before he goes on.
    [[nodiscard]] bool StatusLineSays(const std::string& fragment) {
        for (int tries = 0; tries < 3; ++tries) {
            if (!session.Keys({"Insert+KP_Enter", "Insert+KP_Enter"})) return false;
            if (Hear({fragment}, kStatusLinePatienceMs)) {
                UntilOrcaIsQuiet(3000, 60000);
                return true;
            }
        }
        return false;
    }
    static constexpr int kStatusLinePatienceMs = 10000;
    // The rival, who sees the player in the list of players, challenges him; the box that asks
    // the player is heard.
    void RivalChallenges(Instance& rival) {
        WaitOutBusy(rival);
        ASSERT_TRUE(rival.headless.window.ChooseMenu(Gbk("查看玩家列表(&P)")));
        ASSERT_TRUE(RunUntil([&] { return RowStartingWith(rival.headless.window, "orca@") > 0; }));
        WaitOutBusy(rival);
        PressEnterOnRow(rival, RowStartingWith(rival.headless.window, "orca@"));
        ASSERT_TRUE(Hear({"向你发起挑战"}));
    }
    // From the generals list of an accepted fight: both send out their lords, the rival's with
    // no strength left (the first blow fells him), and the player's move list is up.
    void BothSendOutTheirLords(Instance& rival) {
        ASSERT_TRUE(session.Keys({"Down"}));
        ASSERT_TRUE(Hear({"主公"}));
        ASSERT_TRUE(session.Keys({"Return"}));
        PressEnterOnRow(rival, 1);
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(rival) == ListMode::BattleActions; }));
        rival.Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetForce(0), 0; });
    }
    // The player's move in a turn: the first of the menu, heard in the display box, which has
    // the keyboard while the rival's move is awaited and the turn is told.
    void ChooseFirstMove() {
        ASSERT_TRUE(session.Keys({"Down"}));
        Serve(500);
        ASSERT_TRUE(session.Keys({"Return"}));
        ASSERT_TRUE(Hear({"使出了一招", "现在就等"}));
    }

    // A player of this process who has set a password and left the game.
    void LeaveWithAPassword(const char* nickname, const char* password) {
        {
            Instance absent(OnPort());
            Join(absent, nickname);
            WaitOutBusy(absent);
            absent.headless.dialogs.QueueText(password);
            absent.headless.dialogs.QueueText(password);
            ASSERT_TRUE(absent.headless.window.ChooseMenu(Gbk("设置密码(&C)")));
            ASSERT_TRUE(RunUntil([&] { return RecordHas(nickname, [](const PlayerRecord& r) { return !r.password.empty(); }); }));
        }
        ASSERT_TRUE(RunUntil([&] { return RecordHas(nickname, [](const PlayerRecord& r) { return r.clientAddress.empty(); }); }));
    }

    // Keeps this process's server and rival going while Orca is waited for.
    void Serve(int ms) {
        RunUntil([] { return false; }, ms);
    }

    // A screen of this process tells the running turn on its fast timer to the end.
    void StageTurn(Instance& i) {
        for (int tick = 0; tick < 200 && i.Locked([](World& w) { return w.listMode; }) == ListMode::TurnRunning; ++tick) {
            i.headless.timer.Tick();
            Serve(10);
        }
    }

    // Where Orca's speech stands now, and how often it has said a fragment since a mark, once
    // whatever it was about to say has come.
    size_t Mark() const { return session.Speech().size(); }
    int SaidSince(size_t mark, const std::string& fragment) {
        Serve(1500);
        const std::vector<std::string> said = session.Speech();
        int count = 0;
        for (size_t i = mark; i < said.size(); ++i) count += said[i].find(fragment) != std::string::npos;
        return count;
    }
    // The first utterance from a mark on that is not the echo of a key the player pressed
    // ("return ", "left alt ").
    size_t FirstWordsSince(size_t mark) const {
        const std::vector<std::string> said = session.Speech();
        const auto echo = [](const std::string& s) {
            return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
            });
        };
        size_t at = mark;
        while (at < said.size() && echo(said[at])) ++at;
        return at;
    }
    std::string Said(size_t from) const {
        const std::vector<std::string> said = session.Speech();
        std::string text;
        for (size_t i = from; i < said.size(); ++i) text += "  [" + said[i] + "]\n";
        return text;
    }

    // Waits until Orca has said nothing new for a while (it reads a burst long after it came),
    // or the deadline has passed.
    void UntilOrcaIsQuiet(int quietMs, int deadlineMs) {
        QElapsedTimer clock;
        clock.start();
        size_t said = Mark();
        qint64 since = 0;
        while (clock.elapsed() - since < quietMs && clock.elapsed() < deadlineMs) {
            Serve(1000);
            if (const size_t now = Mark(); now != said) {
                said = now;
                since = clock.elapsed();
            }
        }
    }
    // A new game through the relay, heard to its join text in the display box.
    void JoinThrough(BurstRelay& relay) {
        ASSERT_TRUE(relay.Start(static_cast<uint16_t>(port)));
        port = relay.Port();
        StartPlayer();
        ASSERT_TRUE(ChooseFileMenuItem("新游戏_首次连接服务器")) << Said(0);
        ASSERT_TRUE(Answer("请输入昵称", "orca"));
        ASSERT_TRUE(Answer("请输入服务器IP地址", "127.0.0.1"));
        ASSERT_TRUE(Hear({"连接服务器成功", "你在", "找到了", "出现在"}));
        ASSERT_TRUE(relay.Joined());
        UntilOrcaIsQuiet(3000, 30000);
    }
    // How long the window took over a burst of chat lines through the relay: until it answered
    // the request that follows them.
    double BusyOver(BurstRelay& relay, const std::string& burst) {
        const BurstRelay::Clock::time_point sent = relay.Burst(burst);
        if (!RunUntil([&] { return relay.Answered().has_value(); }, 600000)) return -1;
        return std::chrono::duration<double>(*relay.Answered() - sent).count();
    }

    ScreenReaderSession session;
    size_t heard = 0;
    Instance host;
    int port = 0;
    testing::TempFolder playerFolder;
    testing::ChildProcess player;
};

// Chat lines as the server relays them, numbered ("第N句"), each message with its closing NUL.
// A long line: a few thousand of them fill the display box past what it keeps.
std::string ChatBurst(int count, bool longLines) {
    const std::string text = Gbk(longLines ? "路人说：有人在海岛吗？我在城里等你，速来一战！城外的兵马已经集结完毕，粮草辎重也都备齐了，"
                                             "只等主公一声令下便可出发，不知诸位意下如何？"
                                           : "路人说：有人在海岛吗？我在城里等你，速来一战！");
    std::string burst;
    for (int n = 0; n < count; ++n) burst += WriteMessage(ChatLine{text + Gbk("第") + std::to_string(n) + Gbk("句")}) + '\0';
    return burst;
}

// How often each numbered chat line was said in the utterances.
std::map<int, int> TimesEachLineWasSaid(const std::vector<std::string>& said) {
    static const std::regex kNumbered("第([0-9]+)句");
    std::map<int, int> times;
    for (const std::string& utterance : said)
        for (std::sregex_iterator it(utterance.begin(), utterance.end(), kNumbered), end; it != end; ++it)
            ++times[std::stoi((*it)[1].str())];
    return times;
}

TEST_F(OrcaPlayTest, ANewPlayerHearsEveryMessageFromTheWelcomeToAFight) {
    Instance rival(OnPort());
    Join(rival, "rival");
    // The community site where the player is a member of some standing.
    testing::HttpTestServer site;
    site.SetPage("/home.php?mod=space", Gbk("<html><title> orca的个人资料 - 声弈网</title><ul><li><em>声弈币</em> 0</li>"
                                            "<li><em>威望</em> 100</li></ul></html>"));
    StartPlayer(site.BaseAddress());

    // A menu opened with one quick chord stays open until the player closes it.
    ASSERT_TRUE(session.Chord("alt+f"));
    ASSERT_TRUE(Hear({"从推荐服务器IP进入新游戏或继续游戏"}));
    Serve(1500);
    ASSERT_TRUE(MenuOpen()) << "the menu closed by itself:\n" << Said(0);
    ASSERT_TRUE(session.Keys({"Escape", "Escape"}));
    ASSERT_TRUE(RunUntil([&] { return !MenuOpen(); }, 5000));

    // A new game: the join text, every line, told in the display box that has the focus.
    ASSERT_TRUE(ChooseFileMenuItem("新游戏_首次连接服务器")) << Said(0);
    // The connect line is heard, then the join text that replaces it, once.
    ASSERT_TRUE(Answer("请输入昵称", "orca"));
    const size_t joining = Mark();
    ASSERT_TRUE(Answer("请输入服务器IP地址", "127.0.0.1"));
    ASSERT_TRUE(Hear({"正在连接服务器127.0.0.1（端口" + std::to_string(port) + "）"})) << Said(joining);
    ASSERT_TRUE(Hear({"连接服务器成功", "你在", "找到了", "出现在"}));
    EXPECT_EQ(SaidSince(joining, "连接服务器成功"), 1) << Said(joining);

    // The move list takes the focus with its line. (The request throttle may refuse the first
    // tries.)
    bool listed = false;
    for (int tries = 0; tries < 10 && !listed; ++tries)
        listed = ChooseMenuItem("alt+v", "查看玩家列表", "查看/移动位置") && Hear({"城防", "过路费"}, 15000);
    ASSERT_TRUE(listed);

    // Looking at a neighbour speaks the new line, and so does moving there. A look or a move may
    // meet the edge of the map (a sound alone) or the throttle: the arrows go round until a
    // neighbour's line is told, or the server has the player in the next cell.
    const std::string arrows[] = {"Right", "Down", "Left", "Up"};
    bool looked = false;
    for (int tries = 0; tries < 20 && !looked; ++tries) {
        ASSERT_TRUE(session.Keys({arrows[tries % 4]}));
        looked = Hear({"城防", "过路费"}, 2000);
    }
    ASSERT_TRUE(looked);
    const std::pair<int, int> start = host.Locked([](World& w) {
        for (const PlayerRecord& r : w.playerTable)
            if (r.nickname == "orca") return std::pair{r.mapX, r.mapY};
        return std::pair{0, 0};
    });
    bool moved = false;
    for (int tries = 0; tries < 8 && !moved; ++tries) {
        ASSERT_TRUE(session.Keys({"ctrl+" + arrows[tries % 4]}));
        moved = RunUntil([&] { return RecordHas("orca", [&](const PlayerRecord& r) {
            return std::pair{r.mapX, r.mapY} != start; }); }, 2500);
    }
    ASSERT_TRUE(moved);
    ASSERT_TRUE(Hear({"城防", "过路费"}));

    // A one-line message that takes the focus is heard once: moving on before the 30 seconds
    // in a cell are up. Tab goes back to the move list, which is told with its line.
    size_t mark = Mark();
    ASSERT_TRUE(session.Keys({"ctrl+Right"}));
    ASSERT_TRUE(Hear({"停留时间不足", "现在还不能离开这里！"}));
    EXPECT_EQ(SaidSince(mark, "停留时间不足"), 1) << Said(mark);
    ASSERT_TRUE(session.Keys({"Tab"}));
    ASSERT_TRUE(Hear({"城防", "过路费"}));

    // Esc changes the stance; its text takes the focus, and each one replaces the last, heard
    // once (the throttle may refuse a key with a sound alone, and the key is pressed again).
    const std::pair<const char*, int> stances[] = {{"高挂免战牌", 2}, {"退到了深山密林", 3}, {"恢复了常态", 0}};
    for (const auto& [stance, state] : stances) {
        mark = Mark();
        ASSERT_TRUE(PressUntil("Escape", [state = state](const PlayerRecord& r) { return r.state == state; }));
        ASSERT_TRUE(Hear({stance}));
        EXPECT_EQ(SaidSince(mark, stance), 1) << Said(mark);
    }

    // A chat line that comes while the move list has the focus is told as it comes, and the
    // move list keeps the focus.
    ASSERT_TRUE(session.Keys({"Tab"}));
    ASSERT_TRUE(Hear({"城防", "过路费"}));
    mark = Mark();
    WaitOutBusy(rival);
    rival.headless.window.SetText(Control::InputBox, Gbk("有人在海岛吗？"));
    SendPublicChat(rival.game);
    ASSERT_TRUE(Hear({"rival说：有人在海岛吗？"}));
    EXPECT_EQ(SaidSince(mark, "有人在海岛吗"), 1) << Said(mark);

    // The player claims his standing on the site, which opens the chat to him.
    ASSERT_TRUE(session.Keys({"ctrl+r"}));
    ASSERT_TRUE(Hear({"orca在声弈网上共有0枚声弈币和100点威望"}));

    // The rival challenges; the player accepts in the box that asks him.
    ASSERT_NO_FATAL_FAILURE(RivalChallenges(rival));
    mark = Mark();
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(rival) == ListMode::Generals; }));
    // The generals list takes the focus with its header line, and the fight's first words
    // stay in the display box: they are told too.
    ASSERT_TRUE(Hear({"共有1名将领", "按回车键出战"}));
    EXPECT_EQ(SaidSince(mark, "开始战斗！"), 1) << Said(mark);
    // The player sends out his lord, and the rival his, who has no strength left.
    ASSERT_NO_FATAL_FAILURE(BothSendOutTheirLords(rival));
    // One turn: the first move of the menu, then the rival's; the turn's result is told once.
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(ChooseFirstMove());
    PressEnterOnRow(rival, 1);
    ASSERT_TRUE(Hear({"结果：", "第1回合结束"}));
    EXPECT_EQ(SaidSince(mark, "第1回合结束"), 1) << Said(mark);

    // The rival's screen tells the turn to its end and reports his lord fallen. The fight goes
    // on: the list that waits for the player's next general takes the focus with its header
    // line, unasked, and the victory is told beside it, once.
    mark = Mark();
    StageTurn(rival);
    ASSERT_TRUE(Hear({"共有1名将领", "按回车键出战"})) << Said(mark);
    EXPECT_EQ(SaidSince(mark, "分，赏黄金"), 1) << Said(mark);

    // The player gives up the fight. He thinks better of it in the first box that asks him,
    // and withdraws in the second: the withdrawal is heard first, with nothing empty read
    // before it (the window, the emptied list, a box), and once.
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(Hear({"确定要撤军吗"}));
    Serve(1500);
    ASSERT_TRUE(session.Keys({"Escape"}));
    Serve(2000);
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(Hear({"确定要撤军吗"}));
    Serve(1500);
    mark = Mark();
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"战败撤军", "决心重整旗鼓"})) << Said(mark);
    EXPECT_EQ(FirstWordsSince(mark), heard - 1) << "something came before the withdrawal:\n" << Said(mark);
    EXPECT_EQ(SaidSince(mark, "战败撤军"), 1) << Said(mark);
}

TEST_F(OrcaPlayTest, AReturningPlayerHearsEachMessageOnceAndNothingOldAgain) {
    // A player who has set a password and left, whose record the player asks for.
    ASSERT_NO_FATAL_FAILURE(LeaveWithAPassword("absent", "abcd"));
    // Someone on this very machine is in the game already.
    Instance twin(OnPort());
    Join(twin, "twin", true);
    StartPlayer();

    // A new game from this machine is refused: the alert with the reason is heard first, and
    // the lost connection once the alert is closed, each once.
    size_t mark = Mark();
    ASSERT_TRUE(ChooseFileMenuItem("新游戏_首次连接服务器")) << Said(mark);
    ASSERT_TRUE(Answer("请输入昵称", "orca"));
    ASSERT_TRUE(Answer("请输入服务器IP地址", "127.0.0.1"));
    ASSERT_TRUE(Hear({"您已连线此服务器，不能再连了！"})) << Said(mark);
    const int alert = static_cast<int>(heard) - 1;
    Serve(1500);
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(RunUntil([&] { return session.FindSpeech({"与服务器的连接已经断开"}, mark) >= 0; }, 15000)) << Said(mark);
    EXPECT_GT(session.FindSpeech({"与服务器的连接已经断开"}, mark), alert)
        << "the lost connection came before the reason:\n" << Said(mark);
    EXPECT_EQ(SaidSince(mark, "不能再连了"), 1) << Said(mark);
    EXPECT_EQ(SaidSince(mark, "与服务器的连接已经断开"), 1) << Said(mark);
    heard = Mark();
    // The status line says where the player stands, also when Orca is slow to answer: held
    // longer than the player waits before he asks again, it answers both.
    mark = Mark();
    std::string why;
    ASSERT_TRUE(session.HoldReader(0, why)) << why;
    {
        QObject whileAsked;
        QTimer::singleShot(kStatusLinePatienceMs + 1000, &whileAsked, [&] { session.LetReaderGo(); });
        EXPECT_TRUE(StatusLineSays("与服务器的连接已经断开")) << Said(mark);
    }
    ASSERT_TRUE(session.LetReaderGo());
    heard = Mark();

    // A wrong password: the refusal, then the lost connection added below it, each once.
    mark = Mark();
    ASSERT_TRUE(Resume("absent", "wrong")) << Said(mark);
    ASSERT_TRUE(Hear({"密码错误", "请重新尝试连接"}));
    const int reason = static_cast<int>(heard) - 1;
    ASSERT_TRUE(RunUntil([&] { return session.FindSpeech({"与服务器的连接已经断开"}, mark) >= 0; }, 15000)) << Said(mark);
    EXPECT_GE(session.FindSpeech({"与服务器的连接已经断开"}, mark), reason)
        << "the lost connection came before the reason:\n" << Said(mark);
    EXPECT_EQ(SaidSince(mark, "密码错误"), 1) << Said(mark);
    EXPECT_EQ(SaidSince(mark, "与服务器的连接已经断开"), 1) << Said(mark);

    // The right password, once the wait that a wrong one puts on the nickname is over: the
    // three boxes come and go, and what the display box held before is not read again when the
    // focus comes back to it.
    host.headless.clock.AdvanceMs(2000);
    heard = Mark();
    mark = heard;
    ASSERT_TRUE(Resume("absent", "abcd")) << Said(mark);
    ASSERT_TRUE(Hear({"重新连接服务器成功"}));
    EXPECT_EQ(SaidSince(mark, "与服务器的连接已经断开"), 0) << Said(mark);
    EXPECT_EQ(SaidSince(mark, "密码错误"), 0) << Said(mark);
    // Heard in the display box, the return is what the status line says too.
    heard = Mark();
    mark = heard;
    EXPECT_TRUE(StatusLineSays("重新连接服务器成功")) << Said(mark);
    heard = Mark();

    // A news line longer than the box is wide: Up reads the box back one line of text at a
    // time, the long line once, then the line above it.
    const std::string longLine =
        "烽烟快报：黄巾余党聚众于颍川、汝南之间，劫掠乡里，焚烧粮仓，州郡兵马屡战不利，"
        "朝廷遂下诏命各路诸侯起兵讨伐，凡有斩获贼首者皆可加官进爵，赏赐黄金千两，"
        "一时之间四方豪杰云集响应，战火遍及中原大地，百姓流离失所，天下大乱。";
    host.Locked([&](World& w) { return AppendNews(w, Gbk(longLine.c_str())), 0; });
    Serve(2500);   // the throttle of the resume
    bool shown = false;
    for (int tries = 0; tries < 5 && !shown; ++tries)
        shown = ChooseMenuItem("alt+v", "查看玩家列表", "查看游戏公告") && Hear({"烽烟快报", "天下大乱"}, 20000);
    ASSERT_TRUE(shown);
    mark = Mark();
    ASSERT_TRUE(session.Keys({"Up"}));
    ASSERT_TRUE(Hear({"名将士未遇明主"}));
    ASSERT_TRUE(session.Keys({"Up"}));
    ASSERT_TRUE(Hear({"烽烟快报", "天下大乱"}));
    ASSERT_TRUE(session.Keys({"Up"}));
    ASSERT_TRUE(RunUntil([&] { return session.Speech().size() >= mark + 3; }, 15000)) << Said(mark);
    EXPECT_EQ(SaidSince(mark, "烽烟快报"), 1) << Said(mark);

    // Character by character along the last line: Orca asks for the word at each character,
    // and the program answers and goes on.
    ASSERT_TRUE(session.Keys({"Down"}));
    ASSERT_TRUE(Hear({"烽烟快报"}));
    ASSERT_TRUE(session.Keys({"Down"}));
    ASSERT_TRUE(Hear({"名将士未遇明主"}));
    ASSERT_TRUE(session.Keys({"End", "Left", "Left"}));
    ASSERT_TRUE(Hear({"主"}));
}

// A burst of chat lines in one write that goes past what the display box keeps, while the player
// reads in the box: however far Orca falls behind, no line is said twice, and the newest is said.
TEST_F(OrcaPlayTest, ABurstPastWhatTheDisplayBoxKeepsIsSaidAtMostOnceALine) {
    BurstRelay relay;
    JoinThrough(relay);
    constexpr int kLines = 8300;
    const size_t mark = Mark();
    ASSERT_GE(BusyOver(relay, ChatBurst(kLines, true)), 0) << "the window never answered";
    UntilOrcaIsQuiet(10000, 400000);
    const std::vector<std::string> said = session.Speech();
    const std::map<int, int> times = TimesEachLineWasSaid({said.begin() + static_cast<long>(mark), said.end()});
    int readings = 0, most = 0, mostLine = -1;
    for (const auto& [line, count] : times) {
        readings += count;
        if (count > most) most = count, mostLine = line;
    }
    std::cerr << readings << " readings of " << times.size() << " distinct lines, line " << mostLine << " said "
              << most << " times\n";
    EXPECT_LE(most, 1) << "line " << mostLine << " was said " << most << " times; " << readings << " readings of "
                       << times.size() << " distinct lines";
    EXPECT_EQ(times.contains(kLines - 1) ? times.at(kLines - 1) : 0, 1) << "the newest line";
}

// The same burst costs the window no more with the keyboard in a list, where each line is told
// as a notice, than in the display box, where Orca reads it: within half as much again.
TEST_F(OrcaPlayTest, ABurstCostsNoMoreInAListThanInTheDisplayBox) {
    BurstRelay relay;
    JoinThrough(relay);
    constexpr int kLines = 20000;
    const std::string burst = ChatBurst(kLines, false);
    const double inBox = BusyOver(relay, burst);
    ASSERT_GE(inBox, 0) << "the window never answered";
    UntilOrcaIsQuiet(5000, 300000);
    bool listed = false;
    for (int tries = 0; tries < 10 && !listed; ++tries)
        listed = ChooseMenuItem("alt+v", "查看玩家列表", "查看/移动位置") && Hear({"城防", "过路费"}, 15000);
    ASSERT_TRUE(listed) << Said(0);
    UntilOrcaIsQuiet(3000, 30000);
    const double inList = BusyOver(relay, burst);
    ASSERT_GE(inList, 0) << "the window never answered";
    std::cerr << "in the display box " << inBox << " s, in a list " << inList << " s\n";
    EXPECT_LT(inList, 1.5 * inBox) << inList << " s in a list against " << inBox << " s in the display box";
}

// How far behind Orca is when the window tells something: the events of another program that it
// has still to go through. Past 50 waiting events it keeps only what the object it is in says and
// where the focus goes, and drops the rest when the focus moves; past 100 it drops the rest as it
// comes.
struct Behind {
    const char* name;
    int backlog;
    int beyond;   // events it must have had waiting at once
};

void PrintTo(const Behind& behind, std::ostream* out) { *out << behind.name; }

class OrcaBehindTest : public OrcaPlayTest, public ::testing::WithParamInterface<Behind> {};

// The turn that fells the rival's lord is told in the display box, which has the keyboard, and the
// victory comes as the list that waits for the player's next general takes the keyboard. However
// far behind Orca is when they come, it says the turn's result, then the victory, then the list:
// each once.
TEST_P(OrcaBehindTest, TheTurnThatWinsADuelIsHeardInOrder) {
    std::string why;
    ASSERT_TRUE(session.ReadyToHold(GetParam().backlog, why)) << why;
    Instance rival(OnPort());
    Join(rival, "rival");
    StartPlayer();
    ASSERT_TRUE(ChooseFileMenuItem("新游戏_首次连接服务器")) << Said(0);
    ASSERT_TRUE(Answer("请输入昵称", "orca"));
    ASSERT_TRUE(Answer("请输入服务器IP地址", "127.0.0.1"));
    ASSERT_TRUE(Hear({"连接服务器成功", "你在", "找到了", "出现在"}));
    ASSERT_NO_FATAL_FAILURE(RivalChallenges(rival));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"共有1名将领", "按回车键出战"}));
    ASSERT_NO_FATAL_FAILURE(BothSendOutTheirLords(rival));
    ASSERT_NO_FATAL_FAILURE(ChooseFirstMove());

    // Orca falls behind; the rival moves, and his screen tells the turn to its end.
    const size_t mark = Mark();
    const size_t logAt = session.LogSize();
    ASSERT_TRUE(session.HoldReader(GetParam().backlog, why)) << why;
    PressEnterOnRow(rival, 1);
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(rival) == ListMode::TurnRunning; }));
    StageTurn(rival);
    // The player's window has told the turn and moved the keyboard to the list.
    ASSERT_TRUE(session.WaitWhileHeld({"member=StateChanged", "string \"focused\"", "int32 1"}, std::chrono::seconds(120),
                                      [&] { Serve(100); }));
    ASSERT_TRUE(session.LetReaderGo());
    ASSERT_TRUE(Hear({"共有1名将领", "按回车键出战"})) << Said(mark);
    const int list = static_cast<int>(heard) - 1;
    EXPECT_GT(session.DeepestQueueSince(logAt), GetParam().beyond) << "Orca was never that far behind";
    const int result = session.FindSpeech({"结果：", "第1回合结束"}, mark);
    const int victory = session.FindSpeech({"分，赏黄金"}, mark);
    EXPECT_GE(result, 0) << "the turn's result was never heard:\n" << Said(mark);
    EXPECT_GT(victory, result) << "the victory was never heard, or before the turn:\n" << Said(mark);
    EXPECT_LT(victory, list) << "the victory came after the list:\n" << Said(mark);
    EXPECT_EQ(SaidSince(mark, "第1回合结束"), 1) << Said(mark);
    EXPECT_EQ(SaidSince(mark, "分，赏黄金"), 1) << Said(mark);
}

// A login the server refuses: a new game from a machine that is in the game already, told in an
// alert, or a wrong password, told in the display box. The server closes the connection after its
// words, and the window adds the lost connection below them.
enum class Refused { TheMachineIsIn, AWrongPassword };
// When the program learns that the server has closed: with the words, or (held back on the way)
// once the alert is up, or never (the program closes first, once the attempt is over).
enum class ServerCloses { WithItsWords, WhileTheAlertIsUp, AfterTheProgram };
// When Orca falls behind: just before the refusal comes, or (the alert heard) just before the
// player answers the alert.
enum class OrcaFalls { AtTheRefusal, AtTheAnswer };

struct RefusalCase {
    const char* name;
    Refused refused;
    ServerCloses closes;
    OrcaFalls falls;
    Behind behind;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class OrcaRefusalTest : public OrcaPlayTest, public ::testing::WithParamInterface<RefusalCase> {};

// However far behind Orca is, and whenever the program learns that the server has closed, the
// player hears why he was refused, then that the connection is lost, each once.
TEST_P(OrcaRefusalTest, TheReasonIsHeardThenTheLostConnectionEachOnce) {
    const RefusalCase& refusal = GetParam();
    const bool alert = refusal.refused == Refused::TheMachineIsIn;
    std::string why;
    ASSERT_TRUE(session.ReadyToHold(refusal.behind.backlog, why)) << why;
    std::unique_ptr<Instance> twin;
    if (alert) {
        // Someone on this very machine is in the game already.
        twin = std::make_unique<Instance>(OnPort());
        ASSERT_NO_FATAL_FAILURE(Join(*twin, "twin", true));
    } else {
        ASSERT_NO_FATAL_FAILURE(LeaveWithAPassword("absent", "abcd"));
    }
    BurstRelay relay;
    ASSERT_TRUE(relay.Start(static_cast<uint16_t>(port)));
    port = relay.Port();
    if (refusal.closes != ServerCloses::WithItsWords) relay.HoldTheClose();
    const auto letTheCloseGo = [&] {
        relay.LetTheCloseGo();
        ASSERT_TRUE(RunUntil([&] { return relay.ProgramClosed(); })) << "the program never took the close";
    };
    ASSERT_NO_FATAL_FAILURE(StartPlayer());

    // Every box of the attempt answered, the last but for its Enter.
    const size_t mark = Mark();
    if (alert) {
        ASSERT_TRUE(ChooseFileMenuItem("新游戏_首次连接服务器")) << Said(mark);
        ASSERT_TRUE(Answer("请输入昵称", "orca"));
        ASSERT_TRUE(TypeInto("请输入服务器IP地址", "127.0.0.1"));
    } else {
        ASSERT_TRUE(ChooseFileMenuItem("继续游戏_重连服务器")) << Said(mark);
        ASSERT_TRUE(Answer("请输入服务器IP地址", "127.0.0.1"));
        ASSERT_TRUE(Answer("输入上次所用的昵称", "absent"));
        ASSERT_TRUE(TypeInto("输入密码", "wrong"));
    }
    const std::string reason = alert ? "您已连线此服务器，不能再连了！" : "密码错误，请重新尝试连接！";
    const std::string lost = "与服务器的连接已经断开";
    const size_t logAt = session.LogSize();
    if (refusal.falls == OrcaFalls::AtTheRefusal) {
        ASSERT_TRUE(session.HoldReader(refusal.behind.backlog, why)) << why;
        ASSERT_TRUE(session.Keys({"Return"}));
        // The alert is up, or the reason and the lost connection are in the display box.
        const std::vector<std::string> shown = alert ? std::vector<std::string>{"member=Activate", "信息"}
                                                     : std::vector<std::string>{lost};
        ASSERT_TRUE(session.WaitWhileHeld(shown, std::chrono::seconds(120), [&] { Serve(100); }));
        if (refusal.closes == ServerCloses::WhileTheAlertIsUp) {
            ASSERT_NO_FATAL_FAILURE(letTheCloseGo());
        }
        ASSERT_TRUE(session.LetReaderGo());
    } else {
        ASSERT_TRUE(session.Keys({"Return"}));
    }
    ASSERT_TRUE(Hear({reason})) << Said(mark);
    const size_t reasonAt = heard - 1;
    if (alert) {
        if (refusal.closes == ServerCloses::WhileTheAlertIsUp && !relay.ProgramClosed()) {
            ASSERT_NO_FATAL_FAILURE(letTheCloseGo());
        }
        Serve(1500);   // the player hears the alert out
        if (refusal.falls == OrcaFalls::AtTheAnswer) {
            ASSERT_TRUE(session.HoldReader(refusal.behind.backlog, why)) << why;
            ASSERT_TRUE(session.Keys({"Return"}));
            // The alert has gone and the keyboard is back in the display box.
            ASSERT_TRUE(session.WaitWhileHeld({lost}, std::chrono::seconds(120), [&] { Serve(100); }));
            ASSERT_TRUE(session.LetReaderGo());
        } else {
            ASSERT_TRUE(session.Keys({"Return"}));
        }
    }
    // Below the reason in the display box, it may come in the same words.
    heard = reasonAt;
    ASSERT_TRUE(Hear({lost})) << Said(mark);
    // Held back, the server's close never reached the program, which closed first.
    if (refusal.closes == ServerCloses::AfterTheProgram) {
        EXPECT_TRUE(relay.ProgramClosed());
    }
    EXPECT_GT(session.DeepestQueueSince(logAt), refusal.behind.beyond) << "Orca was never that far behind";
    EXPECT_EQ(session.FindSpeech({reason}, mark), static_cast<int>(reasonAt)) << Said(mark);
    EXPECT_EQ(SaidSince(mark, reason), 1) << Said(mark);
    EXPECT_EQ(SaidSince(mark, lost), 1) << Said(mark);
}

constexpr Behind kFlood{"Flood", 60, 50}, kDeluge{"Deluge", 120, 100};

INSTANTIATE_TEST_SUITE_P(
    , OrcaRefusalTest,
    ::testing::Values(
        RefusalCase{"AlertClosedWithItsWordsDelugeAtTheRefusal", Refused::TheMachineIsIn, ServerCloses::WithItsWords,
                    OrcaFalls::AtTheRefusal, kDeluge},
        RefusalCase{"AlertClosedWithItsWordsDelugeAtTheAnswer", Refused::TheMachineIsIn, ServerCloses::WithItsWords,
                    OrcaFalls::AtTheAnswer, kDeluge},
        RefusalCase{"AlertClosedWhileUpFloodAtTheRefusal", Refused::TheMachineIsIn, ServerCloses::WhileTheAlertIsUp,
                    OrcaFalls::AtTheRefusal, kFlood},
        RefusalCase{"AlertClosedWhileUpFloodAtTheAnswer", Refused::TheMachineIsIn, ServerCloses::WhileTheAlertIsUp,
                    OrcaFalls::AtTheAnswer, kFlood},
        RefusalCase{"AlertClosedByTheProgramDelugeAtTheRefusal", Refused::TheMachineIsIn, ServerCloses::AfterTheProgram,
                    OrcaFalls::AtTheRefusal, kDeluge},
        RefusalCase{"AlertClosedByTheProgramDelugeAtTheAnswer", Refused::TheMachineIsIn, ServerCloses::AfterTheProgram,
                    OrcaFalls::AtTheAnswer, kDeluge},
        RefusalCase{"PasswordClosedWithItsWordsDelugeAtTheRefusal", Refused::AWrongPassword, ServerCloses::WithItsWords,
                    OrcaFalls::AtTheRefusal, kDeluge},
        RefusalCase{"PasswordClosedByTheProgramFloodAtTheRefusal", Refused::AWrongPassword,
                    ServerCloses::AfterTheProgram, OrcaFalls::AtTheRefusal, kFlood}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(, OrcaBehindTest, ::testing::Values(kFlood, kDeluge),
                         [](const ::testing::TestParamInfo<Behind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
