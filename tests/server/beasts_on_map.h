#pragma once
// A server with its tables and word lists, on whose map a test puts beasts by hand.
#include <gtest/gtest.h>

#include <string>

#include "core/vocabulary.h"
#include "server/server_with_players.h"

namespace lc::testing {

class BeastsOnMap : public ::testing::Test {
protected:
    void SetUp() override { FillVocabulary(world()); }
    World& world() { return server.game.world; }
    Game& game() { return server.game; }
    // A beast of that kind on (x, y) with that hunter (0 free, -1 killed).
    void Put(int kind, int x, int y, int hunter = 0) {
        GameEntity beast = world().banditKindTable[kind].Clone();
        beast.SetMapX(x);
        beast.SetMapY(y);
        beast.SetEngagement(hunter);
        world().beasts.Append(beast);
    }
    std::string LastNews() { return world().serverState.newsLog[world().serverState.newsLog.Count()]; }

    ServerWithPlayers server;
};

}  // namespace lc::testing
