// A client instance logs in to a real server instance, both in this process on loopback.
#include <filesystem>

#include "client/connect_commands.h"
#include "client/machine_secret_store.h"
#include "client_fixture.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/password_hash.h"
#include "server/server_events.h"
#include "support/raw_peer.h"
#include "support/server_world.h"

namespace lc::testing {
namespace {

class RealServer : public ClientFixture {
protected:
    RealServer() {
        SetUpServerWorld(server.world, "host", 15);
        EXPECT_TRUE(ConnectServerControl(server));
    }
    void SetUp() override { StartClient(host.server->Port()); }

    int OwnGeneralCount() {
        std::lock_guard lock(W().worldMutex);
        return W().ownGenerals.Count();
    }
    int ServerOnlineCount() {
        std::lock_guard lock(server.world.worldMutex);
        int online = 0;
        for (const PlayerRecord& record : server.world.playerTable) online += !record.clientAddress.empty();
        return online;
    }

    Settings OnThisServer() {
        Settings settings;
        settings.port = host.server->Port();
        return settings;
    }
    // Another run of the program on the player's machine, which saved his nickname "张三".
    void StartAgain(Game& returning) {
        SetUpGameData(returning.world);
        returning.world.profile.SetTitle("列城烽烟");
        returning.world.profile.SetVersion("(V1.82");
        returning.world.savedNickname = "张三";
        returning.world.diskInfo = W().diskInfo;
        ConnectClientShell(returning, {});
    }

    TempFolder serverFolder;
    HeadlessPlatform host{serverFolder.Path()};
    Game server{host.platform};
};

TEST_F(RealServer, NewGameThenTheSamePlayerResumesWithHisLord) {
    Dialogs().QueueText("张三");
    Dialogs().QueueText("127.0.0.1");
    ASSERT_TRUE(Window().ChooseMenu(kMenuFirstConnect));
    ASSERT_TRUE(RunUntil([&] { return OwnGeneralCount() == 1; }));
    const int lord = W().ownGenerals[1].GetId();
    const int firstIndex = W().localPlayer.playerId;
    EXPECT_GE(firstIndex, 1);
    EXPECT_EQ(server.world.roster[lord].GetOwner(), firstIndex);
    EXPECT_EQ(headless->timer.Period(), 1000);

    // The player leaves; a second instance of the program continues his game.
    headless->client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerOnlineCount() == 0; }));
    TempFolder secondFolder;
    HeadlessPlatform second(secondFolder.Path(), OnThisServer());
    Game returning(second.platform);
    StartAgain(returning);  // the same machine: no password is needed
    second.dialogs.QueueText("127.0.0.1");
    second.dialogs.QueueButton(DialogButton::Cancel);  // the saved nickname
    second.dialogs.QueueText("");                      // no password was set
    ASSERT_TRUE(second.window.ChooseMenu(kMenuReconnect));
    ASSERT_TRUE(RunUntil([&] {
        std::lock_guard lock(returning.world.worldMutex);
        return returning.world.ownGenerals.Count() == 1;
    }));
    EXPECT_EQ(returning.world.ownGenerals[1].GetId(), lord);
    EXPECT_EQ(returning.world.profile.GetMapX(), W().profile.GetMapX());
    EXPECT_EQ(returning.world.localPlayer.nickname, "张三");
    EXPECT_NE(returning.world.localPlayer.playerId, firstIndex);
    EXPECT_EQ(second.timer.Period(), 1000);
}

// The server gives the player's machine a secret at each login. His program keeps it for that
// server and nickname in its settings file, which only he may read, and sends it when he comes
// back: a stranger who has just guessed wrong at his nickname does not keep him waiting.
TEST_F(RealServer, ThePlayersOwnMachineKeepsItsSecretAndIsNotKeptWaiting) {
    Dialogs().QueueText("张三");
    Dialogs().QueueText("127.0.0.1");
    ASSERT_TRUE(Window().ChooseMenu(kMenuFirstConnect));
    ASSERT_TRUE(RunUntil([&] { return OwnGeneralCount() == 1; }));
    const int first = W().localPlayer.playerId;
    std::string secret;
    ASSERT_TRUE(RunUntil([&] { return !(secret = KeptMachineSecret(*game, "127.0.0.1", "张三")).empty(); }));
    game->iniWriter.Flush();  // in its file, as at the end of this run
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(game->RunFile("settings.ini")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    {
        std::lock_guard lock(server.world.worldMutex);
        PlayerRecord& record = server.world.playerTable[first];
        // The server keeps only its digest.
        EXPECT_EQ(record.machineSecrets, std::vector<std::string>{MachineSecretDigest(secret)});
        record.password = HashPassword("right1");
    }
    headless->client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerOnlineCount() == 0; }));

    // A wrong guess from elsewhere: the next try at the nickname must wait (the clock stands).
    RawPeer stranger(host.server->Port(), "127.0.5.9");
    ASSERT_EQ(stranger.Next(), "bb");
    stranger.Send(WriteMessage(ClientIdentification{2, "列城烽烟", "(V1.82", "DISK-X"}));
    const auto placeholder = ReadMessage<IndexAssigned>(stranger.Next());
    ASSERT_TRUE(placeholder);
    stranger.Send(WriteMessage(ResumeLogin{"张三", "wrong1", placeholder->playerIndex}));
    EXPECT_EQ(stranger.Next(), "cc密码错误，请重新尝试连接！");

    // He starts the program again on his machine and is in at once, with a new secret kept.
    HeadlessPlatform second(folder.Path(), OnThisServer());
    Game returning(second.platform);
    StartAgain(returning);
    second.dialogs.QueueText("127.0.0.1");
    second.dialogs.QueueButton(DialogButton::Cancel);  // the saved nickname
    second.dialogs.QueueText("right1");
    ASSERT_TRUE(second.window.ChooseMenu(kMenuReconnect));
    ASSERT_TRUE(RunUntil([&] {
        std::lock_guard lock(returning.world.worldMutex);
        return returning.world.ownGenerals.Count() == 1;
    }));
    EXPECT_TRUE(RunUntil([&] {
        const std::string kept = KeptMachineSecret(returning, "127.0.0.1", "张三");
        return !kept.empty() && kept != secret;
    }));
}

}  // namespace
}  // namespace lc::testing
