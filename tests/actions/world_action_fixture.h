#pragma once
// A client instance for the world actions: player 7 at 洛阳 (4, 4) with 500 gold, connected to
// a scripted server that records what is sent. Keys reach the move list box's handler, Esc in
// the display box cycles the stance, and Space and Enter in the selection list box act by list
// mode as the client shell's selection keys hand them on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../client/client_fixture.h"
#include "actions/arena_entry.h"
#include "client/connect_client_shell.h"
#include "actions/city_attack.h"
#include "actions/move_list.h"
#include "actions/riddle_hunt.h"
#include "actions/stance.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "core/vocabulary.h"
#include "data/map_grid.h"
#include "app/set_up_game_data.h"
#include "platform/headless_platform.h"
#include "support/event_loop.h"
#include "support/temp_folder.h"

namespace lc::testing {

using Messages = std::vector<std::string>;
using Sounds = std::vector<std::string>;

class WorldActionTest : public ::testing::Test {
protected:
    static constexpr int kPlayer = 7;

    void SetUp() override {
        FillVocabulary(game.world);
        SetUpGameData(game.world);
        WorldState& world = game.world;
        world.profile.SetTitle("列城烽烟");
        world.localPlayer.playerId = kPlayer;
        world.localPlayer.nickname = "甲";
        world.profile.SetMapX(4);
        world.profile.SetMapY(4);
        world.localPlayer.cellX = 4;
        world.localPlayer.cellY = 4;
        world.profile.SetGold(500);
        // Keys reach the actions through the client shell's own key tables.
        ConnectClientShell(game, {});
        game.loginStep = LoginStep::Greeting;  // as a connect command leaves it
        host.client->Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(RunUntil([&] { return !server.received.empty(); }));  // the answer to the greeting
        game.loginStep = LoginStep::Playing;
        server.received.clear();
    }

    void Press(Control control, int keyCode, int modifiers = 0) { host.window.PressKey(control, keyCode, modifiers); }
    // Moves the selection list's current row, as the person does with the arrows.
    void Select(int row) { host.window.UserSelected(Control::SelectionList, row); }

    // Everything the client has sent since the last call (a marker sent last arrives last).
    Messages Sent() { return server.TakeSentBy(*host.client); }
    Sounds TakeSounds() { return TakeSoundNames(host.audio); }
    // Clears what earlier steps sent and played.
    void Forget() {
        Sent();
        TakeSounds();
    }

    // Adds a copy of roster general id to the own generals: not a lord, on no duty, unless told.
    GameEntity& AddGeneral(int id, int category = 0, int x = 0, int y = 0) {
        GameEntity general = game.world.roster[id].Clone();
        general.SetCategory(category);
        general.SetMapX(x);
        general.SetMapY(y);
        general.SetHp(general.GetMaxHp());
        game.world.ownGenerals.Append(std::move(general));
        return game.world.ownGenerals[game.world.ownGenerals.Count()];
    }
    std::string Voice(int position, const char* mood) {
        return "p" + std::to_string(game.world.ownGenerals[position].GetKindCode()) + "_" + mood;
    }
    MapCell& Cell(int x, int y) { return *CellAt(game.world.mapGrid, x, y); }
    std::string Name(int position) { return game.world.ownGenerals[position].GetName(); }
    int Gold() { return game.world.profile.GetGold(); }
    PlayerRecord& Me() { return game.world.localPlayer; }
    std::string Display() { return host.window.Text(Control::DisplayBox); }
    std::vector<std::string> Lines(Control control) {
        std::vector<std::string> lines;
        for (int row = 0; row < host.window.ItemCount(control); ++row) lines.push_back(host.window.ItemText(control, row));
        return lines;
    }

    ScriptedServer server;
    TempFolder folder;
    HeadlessPlatform host{folder.Path()};
    Game game{host.platform};
};

}  // namespace lc::testing
