#pragma once
// A client instance connected to a ScriptedServer, past its identification answer, playing as
// player 7 with its game timer running. Sent() waits for the next message that reaches the
// server; Mark() sends a marker through the same connection, so that "nothing was sent before
// it" can be checked in order.
#include "client_fixture.h"

namespace lc::testing {

class ConnectedClient : public ClientFixture {
protected:
    void SetUp() override {
        StartClient(server.Port());
        game->loginStep = LoginStep::Greeting;  // as a connect command leaves it
        headless->client->Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(RunUntil([&] { return headless->client->IsConnected(); }));
        ASSERT_FALSE(server.WaitForMessage(1).empty());  // the answer to IdentityRequest
        seen = 1;
        W().localPlayer.playerId = 7;
        W().localPlayer.nickname = "张三";
        game->loginStep = LoginStep::Playing;
        // Playing: the game timer runs, and only it lowers the busy counter.
        headless->timer.SetPeriod(1000);
    }
    // The next message the server received.
    std::string Sent() { return server.WaitForMessage(++seen); }
    // True when the next message is the marker, i.e. nothing else went out before it.
    bool NothingSent() {
        headless->client->Send("marker");
        return Sent() == "marker";
    }
    GameEntity General(const std::string& name, int x = 0, int y = 0) {
        GameEntity g = W().roster[1];
        g.SetName(name);
        g.SetMapX(x);
        g.SetMapY(y);
        return g;
    }

    ScriptedServer server;
    size_t seen = 0;
};

}  // namespace lc::testing
