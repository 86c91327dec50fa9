#pragma once
// The roads into a game that several tests walk: a host builds its server through the menu; a
// player joins it with a new game.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/list_mode.h"
#include "instance.h"
#include "protocol/wire_messages.h"
#include "support/event_loop.h"

namespace lc::testing {

// Where a player's program stands: its list mode, his state, the HP of his general in the field.
inline int ListModeOf(Instance& i) { return i.Locked([](World& w) { return w.listMode; }); }
inline int StateOf(Instance& i) { return i.Locked([](World& w) { return w.localPlayer.state; }); }
inline int HpOf(Instance& i) { return i.Locked([](World& w) { return w.ownFighter.GetHp(); }); }

// What a player's screen shows of what he holds: his gold, and each of his generals (the one in
// the field as he stands there) as the server keeps him: no more HP than his maximum.
struct Holdings {
    int gold = 0;
    std::map<int, std::pair<int, int>> generals;  // roster id: HP, troops
};

inline Holdings OnScreen(Instance& i) {
    return i.Locked([](World& w) {
        Holdings h{w.profile.GetGold(), {}};
        for (int p = 1; p <= w.ownGenerals.Count(); ++p) {
            const bool inTheField = p == w.localPlayer.fighterIndex && !w.ownFighter.GetName().empty();
            const GameEntity& g = inTheField ? w.ownFighter : w.ownGenerals[p];
            h.generals[g.GetId()] = {std::min(g.GetHp(), g.GetMaxHp()), g.GetTroops()};
        }
        return h;
    });
}

// A server for 15 players built through its menu, past the welcome screen. Its port.
inline int BuildServer(Instance& host) {
    EXPECT_TRUE(host.headless.window.PressKey(Control::DisplayBox, vk::kReturn));  // past the welcome screen
    host.headless.dialogs.QueueText("15");  // the player limit
    host.headless.dialogs.QueueButton(DialogButton::Ok);  // the address box
    EXPECT_TRUE(host.headless.window.ChooseMenu("建立服务器(&S)"));
    return host.headless.server->Port();
}

// A new player joins the server on 127.0.0.1 and waits for his lord. True once he has him.
// Each player plays on a machine of his own: a server takes one new game per machine.
inline bool JoinWithNewGame(Instance& player, const std::string& nickname) {
    player.Locked([&](World& w) {
        w.diskInfo.serial = "DISK-" + nickname;
        return 0;
    });
    WindowModel& window = player.headless.window;
    // Start-up ends once the community site's announcement came, when a site is set.
    if (!RunUntil([&] { return window.Enabled(Control::DisplayBox); })) return false;
    if (!window.PressKey(Control::DisplayBox, vk::kReturn)) return false;
    player.headless.dialogs.QueueText(nickname);
    player.headless.dialogs.QueueText("127.0.0.1");
    if (!window.ChooseMenu("新游戏_首次连接服务器(&N)")) return false;
    return RunUntil([&] { return player.Locked([](World& w) { return w.ownGenerals.Count(); }) == 1; });
}

// The player's lord does what the city-action menu offers on row `row`.
inline void ChooseCityAction(Instance& i, int row) {
    WaitOutBusy(i);
    ASSERT_TRUE(i.headless.window.ChooseMenu("查看将士列表(&J)"));
    ASSERT_EQ(i.Locked([](World& w) { return w.listMode; }), ListMode::Generals);
    PressEnterOnRow(i, 1);
    ASSERT_EQ(i.Locked([](World& w) { return w.listMode; }), ListMode::GeneralActions);
    PressEnterOnRow(i, row);
}

// The step his staging of the running turn has reached (the last one, 80, hands over to the next
// turn or ends the duel).
inline int StagingStep(Instance& i) {
    return i.Locked([](World& w) { return w.gameClock - w.localPlayer.lastActionTime; });
}
// The turn's sounds are staged on the fast timer of one player until he leaves the running turn,
// or for at most `ticks` ticks.
inline void Stage(Instance& i, int ticks = 200) {
    for (int tick = 0; tick < ticks && i.Locked([](World& w) { return w.listMode; }) == ListMode::TurnRunning; ++tick) {
        i.headless.timer.Tick();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
// Stages his running turn up to the step, and no further.
inline void StageTo(Instance& i, int step) {
    while (i.Locked([](World& w) { return w.listMode; }) == ListMode::TurnRunning && StagingStep(i) < step) {
        i.headless.timer.Tick();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// What the player's program has sent leaves it, as it does while the program's loop runs before
// the next step of a staging: a word sent now reaches the server after all of it, and the server
// has handled that word. The word flips his chat setting, so that every call waits for its own.
inline void LetTheLineCarryWhatWasSent(Instance& player, Instance& host, int index) {
    const auto setting = [&] { return host.Locked([&](World& w) { return w.playerTable[index].acceptsChat; }); };
    const int flipped = setting() == 0 ? 1 : 0;
    ASSERT_TRUE(player.headless.client->Send(WriteMessage(ChatAcceptReport{index, flipped})));
    ASSERT_TRUE(RunUntil([&] { return setting() == flipped; }));
}

// Whether a player stays to see a thing through, or leaves the game in the middle of it.
enum class Way { Stays, ClosesTheProgram, CutsTheLine };

// The player (index `index` on the host's server) tells his running turn up to the step and there
// leaves the game: his program ends, or his line is cut; this returns once the server has him
// offline. When he stays he tells the turn to its end.
inline void LeaveWhileTheTurnIsTold(std::unique_ptr<Instance>& player, Instance& host, int index, int step, Way way) {
    StageTo(*player, step);
    if (way == Way::Stays) {
        Stage(*player);
        return;
    }
    ASSERT_EQ(player->Locked([](World& w) { return w.listMode; }), ListMode::TurnRunning);
    ASSERT_EQ(StagingStep(*player), step);
    if (way == Way::ClosesTheProgram)
        player.reset();
    else
        player->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return host.Locked([&](World& w) { return w.playerTable[index].clientAddress.empty(); }); }));
}

inline Settings OnPort(int port) {
    Settings settings;
    settings.port = port;
    return settings;
}

}  // namespace lc::testing
