// A client against a server on loopback that misbehaves: it floods, sends what nobody asked for,
// or closes in the middle of the login. Nothing it sends may hold the window, mislead the player
// or write over what the machine keeps.
#include <chrono>

#include "client/machine_secret_store.h"
#include "connected_client.h"
#include "platform/ini_file.h"
#include "support/unreadable_file.h"

namespace lc::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

class MisbehavingServer : public ConnectedClient {
protected:
    // Sends count messages made by message(i) and then a watcher's request, which the client
    // answers once it has dealt with all of them: the time the client took over the flood.
    template <class Make>
    steady_clock::duration Flood(int count, Make message) {
        const auto start = steady_clock::now();
        for (int i = 0; i < count; ++i) server.SendText(message(i));
        server.SendText("dddd    12");
        EXPECT_EQ(Sent(), "kk     7    12dd");
        return steady_clock::now() - start;
    }
};

// Each secret of a flood is a new one: the window keeps the newest in memory and the file is
// written beside its work, so the flood holds it no longer than one of messages it ignores.
TEST_F(MisbehavingServer, AFloodOfSecretsHoldsTheWindowNoLongerThanMessagesItIgnores) {
    W().localPlayer.serverAddress = "127.0.0.1";
    constexpr int kCount = 6000;
    const auto secretOf = [](int i) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016x", i + 1);
        return std::string(digits);
    };
    const auto ignored = Flood(kCount, [](int i) { return "zz" + std::to_string(i); });
    const auto secrets = Flood(kCount, [&](int i) { return WriteMessage(MachineSecret{secretOf(i)}); });
    EXPECT_LT(secrets, ignored * 3 + milliseconds(500))
        << std::chrono::duration_cast<milliseconds>(secrets).count() << " ms against "
        << std::chrono::duration_cast<milliseconds>(ignored).count() << " ms";
    // The last one given is the one kept, and it reaches the file.
    EXPECT_EQ(KeptMachineSecret(*game, "127.0.0.1", "张三"), secretOf(kCount - 1));
    game->iniWriter.Flush();
    const std::string written = ReadWholeFile(folder / "settings.ini");
    EXPECT_NE(written.find("=" + secretOf(kCount - 1) + "\r\n"), std::string::npos) << written;
}

// A settings file that is there but cannot be read (its folder can be written): a secret from
// the server leaves it whole, the port, the site and the snapshot's password with it.
TEST_F(MisbehavingServer, ASecretNeverWritesOverASettingsFileThatCannotBeRead) {
    W().localPlayer.serverAddress = "127.0.0.1";
    const std::string settings =
        "[settings]\r\nport=19821\r\ncommunitySiteAddress=http://site.example\r\nsnapshotPassword=abcdefgh\r\n";
    UnreadableFile file(folder / "settings.ini", settings);
    ASSERT_TRUE(file.Unreadable());
    server.Send(MachineSecret{"0123456789abcdef"});
    server.SendText("dddd    12");
    EXPECT_EQ(Sent(), "kk     7    12dd");
    game->iniWriter.Flush();
    EXPECT_EQ(file.Text(), settings);
}

}  // namespace
}  // namespace lc::testing
