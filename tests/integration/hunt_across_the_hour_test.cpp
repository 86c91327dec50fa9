// A hunt that outlives its beast: the full hour sweeps the beasts off the map while a player
// still fights his. When his hunt ends, won or given up, the server has him out of battle again,
// and leaving the game then costs him nothing.
#include <QCoreApplication>

#include "core/list_mode.h"
#include "game_roads.h"
#include "server/beasts.h"

namespace lc {
namespace {

using testing::Instance;
using testing::PressEnterOnRow;
using testing::RunUntil;

constexpr int kBeastKind = 20;
constexpr int kTaskSearch = 8;  // row of the city-action menu

class HuntAcrossTheHour : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const int port = testing::BuildServer(host);
        ASSERT_NE(port, 0);
        hunter = std::make_unique<Instance>(testing::OnPort(port));
        ASSERT_TRUE(testing::JoinWithNewGame(*hunter, "张三"));
        index = hunter->Locked([](World& w) { return w.localPlayer.playerId; });
    }
    PlayerRecord ServerPlayer() {
        return host.Locked([&](World& w) { return w.playerTable[index]; });
    }
    // Ticks his game timer (a staged turn goes one step further) and lets the messages through.
    void Tick() {
        hunter->headless.timer.Tick();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // A beast stands on his cell; he holds the hunting task, as the tasks office gives it, and
    // searches there with his lord: the beast is his to hunt, and he is in battle.
    void StartTheHunt() {
        const auto [x, y] = hunter->Locked([](World& w) { return std::pair{w.profile.GetMapX(), w.profile.GetMapY()}; });
        host.Locked([&](World& w) {
            GameEntity beast = w.banditKindTable[kBeastKind].Clone();
            beast.SetMapX(x);
            beast.SetMapY(y);
            return w.beasts.Append(beast), 0;
        });
        hunter->Locked([](World& w) {
            w.currentTask = w.blankEntity.Clone();
            w.currentTask.SetName("狩猎");
            return w.currentTask.SetKindCode(7), 0;
        });
        testing::WaitOutBusy(*hunter);
        ASSERT_TRUE(hunter->headless.window.ChooseMenu("查看将士列表(&J)"));
        PressEnterOnRow(*hunter, 1);
        ASSERT_EQ(ListModeOf(*hunter), ListMode::GeneralActions);
        PressEnterOnRow(*hunter, kTaskSearch);
        ASSERT_TRUE(RunUntil([&] { return ServerPlayer().state == 5; }));
        ASSERT_EQ(ListModeOf(*hunter), ListMode::Generals);
    }

    // The full hour comes: the beasts are swept away.
    void TheHourStrikes() {
        host.headless.clock.Set({.year = 2026, .month = 12, .day = 15, .hour = 14, .minute = 0, .second = 0});
        UpdateBeasts(host.game);
        ASSERT_EQ(ServerPlayer().state, 5);
    }

    // He sends his lord out and fights turn by turn until the beast, with 1 HP left, falls.
    void KillTheBeast() {
        PressEnterOnRow(*hunter, 1);
        ASSERT_EQ(ListModeOf(*hunter), ListMode::BattleActions);
        hunter->Locked([](World& w) {
            w.ownFighter.SetHp(900);
            return w.enemyFighter.SetHp(1), 0;
        });
        for (int turn = 0; turn < 20 && hunter->Locked([](World& w) { return w.localPlayer.state; }) == 5; ++turn) {
            if (ListModeOf(*hunter) == ListMode::BattleActions) PressEnterOnRow(*hunter, 1);
            for (int step = 0; step < 100 && ListModeOf(*hunter) == ListMode::TurnRunning; ++step) Tick();
        }
        ASSERT_EQ(hunter->Locked([](World& w) { return w.currentTask.GetStatus(); }), 1);
    }

    // He gives the hunt up before sending anyone out, and pays for it.
    void GiveUp() {
        hunter->headless.dialogs.QueueButton(DialogButton::Ok);  // the early withdrawal's cost
        hunter->headless.dialogs.QueueButton(DialogButton::Ok);  // the task fails
        ASSERT_TRUE(hunter->headless.window.SetFocus(Control::DisplayBox));
        ASSERT_TRUE(hunter->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        ASSERT_EQ(hunter->Locked([](World& w) { return w.currentTask.GetStatus(); }), -1);
    }

    Instance host;
    std::unique_ptr<Instance> hunter;
    int index = 0;
};

TEST_P(HuntAcrossTheHour, EndsOutOfBattleOnTheServerAndLeavingCostsNothing) {
    const bool won = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartTheHunt());
    ASSERT_NO_FATAL_FAILURE(TheHourStrikes());
    if (won)
        ASSERT_NO_FATAL_FAILURE(KillTheBeast());
    else
        ASSERT_NO_FATAL_FAILURE(GiveUp());
    EXPECT_EQ(hunter->Locked([](World& w) { return w.localPlayer.state; }), 0);
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer().state == 0; })) << ServerPlayer().state;

    const int goldBefore = ServerPlayer().gold;
    hunter->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer().clientAddress.empty(); }));
    EXPECT_EQ(ServerPlayer().gold, goldBefore);
}

INSTANTIATE_TEST_SUITE_P(HuntEnds, HuntAcrossTheHour, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Won" : "GivenUp");
                         });

}  // namespace
}  // namespace lc
