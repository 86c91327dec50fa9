#include "client/menu_view_position.h"
#include "client_fixture.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

class ViewPosition : public ClientFixture {
protected:
    void SetUp() override {
        StartClient(server.Port());
        game->loginStep = LoginStep::Greeting;  // as a connect command leaves it
        headless->client->Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(RunUntil([&] { return headless->client->IsConnected(); }));
        // The answer to the server's identity request goes first; what a test sends follows it.
        ASSERT_FALSE(server.WaitForMessage(1).empty());
        W().localPlayer.playerId = 7;
        game->loginStep = LoginStep::Playing;
        W().profile.SetMapX(4);
        W().profile.SetMapY(5);
        headless->timer.SetPeriod(1000);  // playing: the timer lowers the busy counter
    }
    ScriptedServer server;
};

TEST_F(ViewPosition, AsksForTheOwnCellAndEntersTheMapView) {
    OnMenuViewPosition(*game);
    EXPECT_EQ(W().listMode, ListMode::MapView);
    EXPECT_EQ(W().localPlayer.busy, 2);
    EXPECT_EQ(W().localPlayer.cellX, 4);
    EXPECT_EQ(W().localPlayer.cellY, 5);
    EXPECT_EQ(server.WaitForMessage(2), "ffcc     745");
}

TEST_F(ViewPosition, RefusedInAFightOrWhileBusy) {
    struct Case {
        int state, busy;
        const char* sound;
    } cases[] = {{1, 0, "ban"}, {5, 3, "ban"}, {0, 1, "busy"}};
    for (const auto& c : cases) {
        W().localPlayer.state = c.state;
        W().localPlayer.busy = c.busy;
        W().listMode = ListMode::Idle;
        OnMenuViewPosition(*game);
        EXPECT_EQ(Sounds().back(), c.sound) << c.state << " " << c.busy;
        EXPECT_EQ(W().listMode, ListMode::Idle);
        EXPECT_EQ(W().localPlayer.busy, c.busy);
    }
}

}  // namespace
}  // namespace lc::testing
