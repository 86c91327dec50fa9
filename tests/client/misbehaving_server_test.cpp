// A client against a server on loopback that misbehaves: it floods, sends what nobody asked for,
// or closes in the middle of the login. Nothing it sends may hold the window, mislead the player
// or write over what the machine keeps.
#include <chrono>
#include <fstream>

#include "client/connect_commands.h"
#include "client/machine_secret_store.h"
#include "connected_client.h"
#include "platform/ini_file.h"
#include "support/unreadable_file.h"

namespace lc::testing {
namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// How long this thread has waited for a processor while it could run, as the system counts it
// (zero where it does not).
nanoseconds WaitedForAProcessor() {
    std::ifstream schedstat("/proc/thread-self/schedstat");
    long long running = 0, waiting = 0;
    schedstat >> running >> waiting;
    return nanoseconds(waiting);
}

class MisbehavingServer : public ConnectedClient {
protected:
    // Sends count messages made by message(i) and then a watcher's request, which the client
    // answers once it has dealt with all of them: the time the window took over the flood, less
    // what it waited for a processor that the rest of the machine kept busy (the disk and the
    // locks it waits for still count).
    template <class Make>
    steady_clock::duration Flood(int count, Make message) {
        const nanoseconds waitedBefore = WaitedForAProcessor();
        const auto start = steady_clock::now();
        for (int i = 0; i < count; ++i) server.SendText(message(i));
        server.SendText("dddd    12");
        EXPECT_EQ(Sent(), "kk     7    12dd");
        return steady_clock::now() - start - (WaitedForAProcessor() - waitedBefore);
    }
};

// A game is given one secret: the first of a flood is kept, and the rest, words out of turn, hold
// the window about as briefly as messages it ignores. A secret is read before it is dropped, up to
// ten times the work of a message ignored, so the secrets are weighed against ten times as many
// ignored messages; writing each to the disk at once takes hundreds of times as long. The two
// floods take turns, and each is judged by its quickest round.
TEST_F(MisbehavingServer, AFloodOfSecretsHoldsTheWindowNoLongerThanMessagesItIgnores) {
    W().localPlayer.serverAddress = "127.0.0.1";
    game->loginStep = LoginStep::SecretDue;  // the game has just been given
    constexpr int kCount = 2000, kIgnoredEach = 10, kRounds = 3, kTimesAtMost = 5;
    const auto secretOf = [](int i) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016x", i + 1);
        return std::string(digits);
    };
    steady_clock::duration ignored = steady_clock::duration::max(), secrets = ignored;
    for (int round = 0; round < kRounds; ++round) {
        ignored = std::min(ignored, Flood(kIgnoredEach * kCount, [](int i) { return "zz" + std::to_string(i); }));
        secrets = std::min(secrets, Flood(kCount, [&](int i) { return WriteMessage(MachineSecret{secretOf(round * kCount + i)}); }));
    }
    EXPECT_LT(secrets, kTimesAtMost * ignored)
        << std::chrono::duration_cast<microseconds>(secrets).count() << " us against "
        << std::chrono::duration_cast<microseconds>(ignored).count() << " us";
    // The first one given is the one kept, and it reaches the file.
    EXPECT_EQ(KeptMachineSecret(*game, "127.0.0.1", "张三"), secretOf(0));
    game->iniWriter.Flush();
    const std::string written = ReadWholeFile(folder / "settings.ini");
    EXPECT_NE(written.find("=" + secretOf(0) + "\r\n"), std::string::npos) << written;
}

// A settings file that is there but cannot be read (its folder can be written): a secret from
// the server leaves it whole, the port, the site and the snapshot's password with it.
TEST_F(MisbehavingServer, ASecretNeverWritesOverASettingsFileThatCannotBeRead) {
    W().localPlayer.serverAddress = "127.0.0.1";
    const std::string settings =
        "[settings]\r\nport=19821\r\ncommunitySiteAddress=http://site.example\r\nsnapshotPassword=abcdefgh\r\n";
    UnreadableFile file(folder / "settings.ini", settings);
    ASSERT_TRUE(file.Unreadable());
    game->loginStep = LoginStep::SecretDue;  // the game has just been given
    server.Send(MachineSecret{"0123456789abcdef"});
    server.SendText("dddd    12");
    EXPECT_EQ(Sent(), "kk     7    12dd");
    game->iniWriter.Flush();
    EXPECT_EQ(file.Text(), settings);
}

// A returning player's login at the address typed, from a run of the program in folder whose
// port setting is settingsPort: the ResumeLogin that reached the server. The server then gives
// the machine the secret giveSecret, if any, which this run keeps.
std::string ResumeAt(const std::filesystem::path& folder, uint16_t settingsPort, const std::string& address,
                     ScriptedServer& server, const std::string& giveSecret = "") {
    HeadlessPlatform headless(folder, BareClient::OnPort(settingsPort));
    Game game(headless.platform);
    game.world.savedNickname = "张三";
    ConnectClientShell(game, {});
    server.received.clear();
    headless.dialogs.QueueText(address);
    headless.dialogs.QueueButton(DialogButton::Cancel);  // the saved nickname
    headless.dialogs.QueueText("");                      // no password
    EXPECT_TRUE(headless.window.ChooseMenu(kMenuReconnect));
    if (server.WaitForMessage(1).empty()) return {};
    server.Send(IndexAssigned{5});
    const std::string login = server.WaitForMessage(2);
    if (!giveSecret.empty()) {
        // With the game it belongs to.
        ResumeState state;
        state.x = state.y = 1;
        server.Send(state);
        server.Send(MachineSecret{giveSecret});
        RunUntil([&] { return KeptMachineSecret(game, address, "张三") == giveSecret; });
    }
    headless.client->Close();
    return login;
}

// Two servers on one machine, at two ports: a secret that one gave is kept for its address and
// port, and sent to that server only, however the address was typed; one kept by an older run for
// the address alone goes to none.
TEST(SecretsAtTwoPorts, ASecretGoesOnlyToTheAddressAndPortThatGaveIt) {
    ScriptedServer first, second;
    TempFolder folder;
    const std::string none = WriteMessage(ResumeLogin{"张三", "", 5});
    const std::string given = "00112233445566778899aabbccddeeff";
    const std::string withSecret = WriteMessage(ResumeLogin{"张三", "", 5, given});
    EXPECT_EQ(ResumeAt(folder.Path(), first.Port(), "127.0.0.1", first, given), none);
    // The port setting changed: the same address is another server.
    EXPECT_EQ(ResumeAt(folder.Path(), second.Port(), "127.0.0.1", second), none);
    // The first server, named with its port.
    EXPECT_EQ(ResumeAt(folder.Path(), second.Port(), "127.0.0.1:" + std::to_string(first.Port()), first), withSecret);
    EXPECT_EQ(ResumeAt(folder.Path(), first.Port(), "127.0.0.1", first), withSecret);

    // Kept under the address alone, it cannot tell which server gave it.
    TempFolder older;
    std::string hexNickname;
    for (const unsigned char c : std::string("张三")) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", c);
        hexNickname += digits;
    }
    ASSERT_TRUE(IniWrite(older / "settings.ini", "machinesecrets", "127.0.0.1_" + hexNickname, given, 0600));
    EXPECT_EQ(ResumeAt(older.Path(), second.Port(), "127.0.0.1", second), none);
}

// The server closes the connection while a box of the login is open: the player is told at once,
// the box closes, no other box follows, and both connect commands are there to try again.
TEST(ServerClosesAtTheLoginBoxes, TheBoxesCloseAndThePlayerMayConnectAgain) {
    struct Case {
        const char* name;
        bool returning;
        std::vector<std::string> answers;  // every box's, as if the player answered them all
        std::vector<std::string> serverSays;
        std::string closedAt;  // the prompt of the box open when the server closes
        size_t unanswered;     // that box and those it would have led to
    };
    const Case cases[] = {
        {"ResumeNickname", true, {"127.0.0.1", "赵六", "secret"}, {WriteMessage(IndexAssigned{5})}, "输入上次所用的昵称：", 2},
        {"ResumePassword", true, {"127.0.0.1", "赵六", "secret"}, {WriteMessage(IndexAssigned{5})}, "输入密码：（如没有设置过则直接回车", 1},
        {"AnotherNickname", false, {"张三", "127.0.0.1", "李四"}, {WriteMessage(IndexAssigned{7}), WriteMessage(NicknameTaken{})},
         "此昵称已被其他玩家使用，请重新取名（2-10字节）", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        BareClient client(server.Port());
        HeadlessPlatform& headless = client.headless;
        WindowModel& window = headless.window;
        window.SetEnabled(Control::DisplayBox, true);
        for (const std::string& answer : c.answers) headless.dialogs.QueueText(answer);
        const auto offline = [&] {
            return std::count_if(headless.audio.effects.begin(), headless.audio.effects.end(),
                                 [](const auto& file) { return file.stem() == "offline"; });
        };
        bool closed = false;
        headless.dialogs.WhileOpen([&](const ScriptedDialogs::Shown& shown) {
            if (shown.text != c.closedAt) return;
            server.CloseConnection();
            closed = RunUntil([&] { return offline() == 1; });
        });
        ASSERT_TRUE(window.ChooseMenu(c.returning ? kMenuReconnect : kMenuFirstConnect));
        ASSERT_FALSE(server.WaitForMessage(1).empty());
        for (size_t i = 0; i < c.serverSays.size(); ++i) {
            server.SendText(c.serverSays[i]);
            if (i + 1 < c.serverSays.size()) {
                ASSERT_FALSE(server.WaitForMessage(i + 2).empty());
            }
        }
        ASSERT_TRUE(RunUntil([&] { return closed; }));
        RunUntil([] { return false; }, 100);
        EXPECT_EQ(headless.dialogs.History().back().text, c.closedAt);
        EXPECT_TRUE(headless.dialogs.History().back().closed);
        EXPECT_EQ(headless.dialogs.Pending(), c.unanswered);
        EXPECT_EQ(server.received.size(), c.serverSays.size());
        EXPECT_EQ(offline(), 1);
        const std::string display = window.Text(Control::DisplayBox);
        EXPECT_TRUE(display.ends_with("\r\n与服务器的连接已经断开。您可以从文件菜单重新连接服务器。")) << display;
        EXPECT_EQ(window.Focus(), Control::DisplayBox);
        EXPECT_TRUE(window.Enabled(Control::DisplayBox));
        EXPECT_TRUE(window.MenuEnabled(kMenuFirstConnect));
        EXPECT_TRUE(window.MenuEnabled(kMenuReconnect));
    }
}

}  // namespace
}  // namespace lc::testing
