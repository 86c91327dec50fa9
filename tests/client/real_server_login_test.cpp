// A client instance logs in to a real server instance, both in this process on loopback.
#include "client/connect_commands.h"
#include "client_fixture.h"
#include "server/server_events.h"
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
    Settings settings;
    settings.port = host.server->Port();
    HeadlessPlatform second(secondFolder.Path(), settings);
    Game returning(second.platform);
    SetUpGameData(returning.world);
    returning.world.profile.SetTitle("列城烽烟");
    returning.world.profile.SetVersion("(V1.82");
    returning.world.savedNickname = "张三";
    returning.world.diskInfo = W().diskInfo;  // the same machine: no password is needed
    ConnectClientShell(returning, {});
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

}  // namespace
}  // namespace lc::testing
