#pragma once
// A client instance with its tables built, player 7 ("小明") connected to a server control of the
// test on 127.0.0.1 that records what the client sends, with helpers to put a duel in place.
#include <algorithm>
#include <string>
#include <vector>

#include "../client/client_fixture.h"
#include "battle/turn_outcome.h"
#include "core/list_mode.h"
#include "data/bandit_levels.h"

namespace lc::testing {

using Messages = std::vector<std::string>;
using Sounds = std::vector<std::string>;

class BattleClient : public ::testing::Test {
protected:
    static constexpr int kSelf = 7;
    static constexpr int kPeer = 9;

    void SetUp() override {
        FillVocabulary(game.world);
        SetUpGameData(game.world);
        Me().playerId = kSelf;
        Me().nickname = "小明";
        game.world.gameClock = 1000;
        game.random.Seed(1);
        bool connected = false;
        TcpClientControl::Events clientEvents;
        clientEvents.connected = [&] { connected = true; };
        host.client->SetEvents(std::move(clientEvents));
        host.client->Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(RunUntil([&] { return connected; }));
    }

    // Everything the client has sent so far (a marker sent last arrives last).
    Messages Sent() { return server.TakeSentBy(*host.client); }
    Sounds TakeSounds() { return TakeSoundNames(host.audio); }
    std::string Music() const { return host.audio.openPiece.stem().string(); }
    PlayerRecord& Me() { return game.world.localPlayer; }
    WorldState& W() { return game.world; }
    WindowModel& Window() { return host.window; }
    std::string Display() { return host.window.Text(Control::DisplayBox); }
    std::string LastHistory() { return Me().history[Me().history.Count()]; }

    // A copy of the roster general, at full strength.
    GameEntity RosterGeneral(int id) { return W().roster[id].Clone(); }
    // The enemy general of the duels: roster general 20 at the given level (rank).
    GameEntity Enemy(int level) {
        GameEntity enemy = RosterGeneral(20);
        enemy.SetLevel(level);
        return enemy;
    }
    // Whether the sound effect played since the sounds were last taken (it takes them).
    bool Played(const std::string& name) {
        const Sounds sounds = TakeSounds();
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    }
    // A task enemy of the bandit kind at the level.
    GameEntity Bandit(int kind, int level) { return MakeBanditAtLevel(W().banditKindTable[kind], level); }

    // The own general (roster id) is out as ownGenerals[1] against the enemy general in a duel of
    // the given state (1 a player duel against player 9, 5 a task battle), in the middle of a turn.
    void FieldDuel(int ownId, const GameEntity& enemy, int state) {
        W().ownGenerals.Clear();
        W().ownGenerals.Append(RosterGeneral(ownId));
        W().ownFighter = W().ownGenerals[1].Clone();
        Me().fighterIndex = 1;
        W().enemyFighter = enemy;
        Me().state = state;
        Me().opponentId = state == 1 ? kPeer : -1;
        Me().opponentName = state == 1 ? "老王" : "3名作乱的贼寇";
        Me().opponentGeneral = state == 1 ? enemy.GetId() : 1;
        if (state == 5 && W().enemyList.Empty()) W().enemyList.Append(enemy);
        W().listMode = ListMode::TurnRunning;
        W().turnOutcome = TurnOutcome{};
        W().ownAction = W().moveTable[1].Clone();
        W().profile.SetBattleRound(6);
        Me().lastActionTime = W().gameClock;
    }

    // The turn under way is told as the generals now stand: its outcome is settled, as the
    // narration settles it.
    void SettleTurn() { SettleTurnOutcome(W(), game.random); }

    ScriptedServer server;
    TempFolder folder;
    HeadlessPlatform host{folder.Path()};
    Game game{host.platform};
};

}  // namespace lc::testing
