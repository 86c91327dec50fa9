// A blind player's first steps, heard through Orca: the real program on a private X display
// with Orca reading it, driven by real key presses, against a server and a rival player that
// run in this test on loopback. Every step waits for what Orca says; what it must say is every
// text the game shows, whole, and the line of every list that takes the focus.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "../integration/instance.h"
#include "core/list_mode.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "screen_reader_session.h"
#include "support/event_loop.h"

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
using testing::ScreenReaderSession;

// Game texts are GBK; this test is written in UTF-8 like Orca's log.
std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

// The program beside its own settings.ini (the port of the test's server) in a folder of its
// own: it reads its settings and writes its config.ini beside itself.
std::filesystem::path InstallProgram(const std::filesystem::path& folder, int port) {
    const std::filesystem::path program = folder / "liecheng";
    std::error_code linked;
    std::filesystem::create_hard_link(LC_PROGRAM, program, linked);
    if (linked) std::filesystem::copy_file(LC_PROGRAM, program);
    std::ofstream(folder / "settings.ini") << "[settings]\r\nport=" << port << "\r\n";
    return program;
}

class OrcaPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(session.Start(why)) << why << "\n" << session.LogTail();
    }

    // A failed run leaves Orca's whole log in the working folder, to be read.
    void TearDown() override {
        if (HasFailure()) {
            std::error_code ignored;
            std::filesystem::copy_file(session.Folder() / "orca-debug.log", "orca-debug.log",
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
    }

    // Waits for an utterance holding every fragment, after what was heard before; fails with
    // the speech heard so far.
    [[nodiscard]] bool Hear(const std::vector<std::string>& fragments, int deadlineMs = 60000) {
        int at = -1;
        // This process's server and rival go on meanwhile.
        RunUntil([&] { return (at = session.FindSpeech(fragments, heard)) >= 0; }, deadlineMs);
        if (at < 0) {
            if (deadlineMs < 60000) return false;
            std::string said;
            for (const std::string& line : session.Speech()) said += "  [" + line + "]\n";
            ADD_FAILURE() << "Orca never said " << ::testing::PrintToString(fragments) << "; it said:\n" << said;
            return false;
        }
        heard = static_cast<size_t>(at) + 1;
        return true;
    }
    // Presses the keys until Orca says the fragments: the game's request throttle may refuse a
    // key with a sound alone, and a person then presses it again.
    [[nodiscard]] bool PressUntilHeard(const std::vector<std::string>& keys, const std::vector<std::string>& fragments) {
        for (int tries = 0; tries < 10; ++tries) {
            if (!session.Keys(keys)) return false;
            if (Hear(fragments, 3000)) return true;
        }
        return Hear(fragments);
    }
    // Opens a menu with its Alt key and walks down to the item, hearing each line as a person
    // would before the next key, then chooses it.
    [[nodiscard]] bool ChooseMenuItem(const std::string& altKey, const std::string& firstItem, const std::string& item) {
        if (!session.Keys({altKey}) || !Hear({firstItem}, 15000)) return false;
        for (int downs = 0; downs < 12; ++downs) {
            if (!session.Keys({"Down"})) return false;
            if (Hear({item}, 3000)) return session.Keys({"Return"});
        }
        return false;
    }
    // Keeps this process's server and rival going while Orca is waited for.
    void Serve(int ms) {
        RunUntil([] { return false; }, ms);
    }

    ScreenReaderSession session;
    size_t heard = 0;
};

int ListModeOf(Instance& i) { return i.Locked([](World& w) { return w.listMode; }); }

TEST_F(OrcaPlayTest, ANewPlayerHearsEveryMessageFromTheWelcomeToAFight) {
    // The server, built through its menu; a rival who has joined; and a player who has set a
    // password and left, whose record the resume below asks for with a wrong one.
    Instance host;
    ASSERT_TRUE(host.headless.window.PressKey(Control::DisplayBox, vk::kReturn));
    host.headless.dialogs.QueueText("15");
    host.headless.dialogs.QueueButton(DialogButton::Ok);
    ASSERT_TRUE(host.headless.window.ChooseMenu(Gbk("建立服务器(&S)")));
    const int port = host.headless.server->Port();
    ASSERT_NE(port, 0);
    Settings onPort;
    onPort.port = port;
    const auto join = [&](Instance& i, const char* nickname) {
        i.Locked([&](World& w) { return w.diskInfo.serial = std::string("DISK-") + nickname, 0; });
        ASSERT_TRUE(i.headless.window.PressKey(Control::DisplayBox, vk::kReturn));
        i.headless.dialogs.QueueText(nickname);
        i.headless.dialogs.QueueText("127.0.0.1");
        ASSERT_TRUE(i.headless.window.ChooseMenu(Gbk("新游戏_首次连接服务器(&N)")));
        ASSERT_TRUE(RunUntil([&] { return i.Locked([](World& w) { return w.ownGenerals.Count(); }) == 1; }));
    };
    const auto recordOf = [&](const char* nickname, auto&& has) {
        return RunUntil([&] { return host.Locked([&](World& w) {
            for (int i = 1; i <= w.playerTable.Count(); ++i)
                if (w.playerTable[i].nickname == nickname && has(w.playerTable[i])) return true;
            return false;
        }); });
    };
    Instance rival(onPort);
    join(rival, "rival");
    {
        Instance absent(onPort);
        join(absent, "absent");
        WaitOutBusy(absent);
        absent.headless.dialogs.QueueText("abcd");
        absent.headless.dialogs.QueueText("abcd");
        ASSERT_TRUE(absent.headless.window.ChooseMenu(Gbk("设置密码(&C)")));
        ASSERT_TRUE(recordOf("absent", [](const PlayerRecord& r) { return !r.password.empty(); }));
    }
    ASSERT_TRUE(recordOf("absent", [](const PlayerRecord& r) { return r.clientAddress.empty(); }));

    // The player's program, on the desktop that Orca reads.
    testing::TempFolder playerFolder;
    const std::filesystem::path program = InstallProgram(playerFolder.Path(), port);
    testing::ChildProcess player;
    ASSERT_TRUE(player.Start({program.string()}, session.Environment(), playerFolder / "player.log"));

    // The welcome box, then the loaded text: every line of it.
    ASSERT_TRUE(Hear({"欢迎进入"}));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"游戏加载完毕", "按回车键继续下一步"}));
    // Enter replaces the text while the box has the focus.
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"开始游戏！", "按ALT展开游戏菜单"}));

    // A refused resume: the refusal and the lost connection added below it.
    ASSERT_TRUE(session.Keys({"alt+f", "c"}));
    ASSERT_TRUE(Hear({"请输入服务器IP地址"}));
    ASSERT_TRUE(session.Type("127.0.0.1"));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"输入上次所用的昵称"}));
    ASSERT_TRUE(session.Type("absent"));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"输入密码"}));
    ASSERT_TRUE(session.Type("wrong"));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"密码错误", "请重新尝试连接"}));
    ASSERT_TRUE(Hear({"与服务器的连接已经断开"}));

    // A new game: the join text, every line, told in the display box that has the focus.
    ASSERT_TRUE(session.Keys({"alt+f", "n"}));
    ASSERT_TRUE(Hear({"请输入昵称"}));
    ASSERT_TRUE(session.Type("orca"));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"请输入服务器IP地址"}));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Hear({"连接服务器成功", "你在", "找到了", "出现在"}));

    // Esc changes the stance; each stance's text replaces the last one (the throttle may
    // refuse a key with a sound alone, and the key is pressed again).
    for (const char* stance : {"高挂免战牌", "退到了深山密林", "恢复了常态"})
        ASSERT_TRUE(PressUntilHeard({"Escape"}, {stance}));

    // The move list takes the focus with its line; looking at a neighbour speaks the new line.
    // (The throttle of the last stance may refuse the first tries.)
    bool listed = false;
    for (int tries = 0; tries < 10 && !listed; ++tries)
        listed = ChooseMenuItem("alt+v", "查看玩家列表", "查看/移动位置") && Hear({"城防", "过路费"}, 15000);
    ASSERT_TRUE(listed);
    // A look may meet the edge of the map (a sound alone) or the throttle: the arrows go round
    // until a neighbour's line is told.
    bool looked = false;
    for (int tries = 0; tries < 20 && !looked; ++tries) {
        ASSERT_TRUE(session.Keys({std::vector<std::string>{"Right", "Down", "Left", "Up"}[tries % 4]}));
        looked = Hear({"城防", "过路费"}, 2000);
    }
    ASSERT_TRUE(looked);

    // The rival challenges; the player accepts in the box that asks him.
    WaitOutBusy(rival);
    ASSERT_TRUE(rival.headless.window.ChooseMenu(Gbk("查看玩家列表(&P)")));
    ASSERT_TRUE(RunUntil([&] { return RowStartingWith(rival.headless.window, "orca@") > 0; }));
    WaitOutBusy(rival);
    PressEnterOnRow(rival, RowStartingWith(rival.headless.window, "orca@"));
    ASSERT_TRUE(Hear({"向你发起挑战"}));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(rival) == ListMode::Generals; }));
    // The generals list takes the focus with its header line; the player sends out his lord.
    ASSERT_TRUE(Hear({"共有1名将领", "按回车键出战"}));
    ASSERT_TRUE(session.Keys({"Down"}));
    ASSERT_TRUE(Hear({"主公"}));
    ASSERT_TRUE(session.Keys({"Return"}));
    PressEnterOnRow(rival, 1);
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(rival) == ListMode::BattleActions; }));
    // One turn: the first move of the menu, the rival's too; the turn's result is told.
    ASSERT_TRUE(session.Keys({"Down"}));
    Serve(500);
    ASSERT_TRUE(session.Keys({"Return"}));
    PressEnterOnRow(rival, 1);
    ASSERT_TRUE(Hear({"结果：", "第1回合结束"}));
}

}  // namespace
}  // namespace lc
