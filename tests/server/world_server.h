#pragma once
// A ServerWithPlayers whose world also holds its word lists and profile, with a few shortcuts
// for the handlers that change generals, cells and players under the world lock.
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "server/server_with_players.h"

namespace lc::testing {

using Messages = std::vector<std::string>;

// The fields of a general that the city and courting rules read.
struct GeneralValues {
    int owner = 0, hp = 50, troops = 0, force = 0, learning = 0, strategy = 0, speed = 0, loyalty = 0, prestige = 0;
    int category = 0, garrisonX = 0, garrisonY = 0, companion = 0;
};

class WorldServer {
public:
    WorldServer() {
        World& w = game().world;
        FillVocabulary(w);
        w.profile.SetTitle("列城烽烟");
        w.profile.SetFirstGeneralId(1);
        w.profile.SetGeneralPoolSize(443);
        game().random.Seed(1);
    }

    Game& game() { return server.game; }
    World& world() { return server.game.world; }

    // Runs f on the world under its lock.
    template <class F>
    auto With(F&& f) {
        std::lock_guard lock(world().worldMutex);
        return f(world());
    }
    PlayerRecord Player(int index) {
        return With([&](World& w) { return w.playerTable[index]; });
    }
    GameEntity General(int id) {
        return With([&](World& w) { return w.roster[id]; });
    }
    MapCell Cell(int x, int y) {
        return With([&](World& w) { return w.mapGrid[x][y]; });
    }
    std::vector<std::string> News() {
        return With([](World& w) {
            std::vector<std::string> lines;
            for (const std::string& line : w.serverState.newsLog) lines.push_back(line);
            return lines;
        });
    }
    std::string LastNews() { return News().back(); }
    void SetGeneral(int id, const GeneralValues& v) {
        With([&](World& w) {
            GameEntity& g = w.roster[id];
            g.SetOwner(v.owner);
            g.SetHp(v.hp);
            g.SetTroops(v.troops);
            g.SetForce(v.force);
            g.SetLearning(v.learning);
            g.SetStrategy(v.strategy);
            g.SetSpeed(v.speed);
            g.SetLoyalty(v.loyalty);
            g.SetPrestige(v.prestige);
            g.SetCategory(v.category);
            g.SetMapX(v.garrisonX);
            g.SetMapY(v.garrisonY);
            g.SetCompanion(v.companion);
        });
    }
    // Every general free and posted nowhere, so that a test gives out only the ones it needs.
    void FreeAll() {
        With([](World& w) {
            for (GameEntity& general : w.roster) {
                general.SetOwner(0);
                general.SetMapX(0);
                general.SetMapY(0);
            }
        });
    }

    ServerWithPlayers server;
};

}  // namespace lc::testing
