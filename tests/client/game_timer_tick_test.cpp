// The one-second game timer: its clock, the busy counter, the music loop, the end of a
// client's game, the battle time limits and the server jobs' schedule.
#include "client/game_timer_tick.h"
#include "client/periodic_job_schedule.h"
#include "client_fixture.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

// Each test gets a client whose timer runs every 1000 ms and whose own generals hold the roster's
// general 30, so ticks treat it as a player still in the game.
class Timer : public ClientFixture {
protected:
    void SetUp() override {
        StartClient();
        headless->timer.SetPeriod(1000);
        W().ownGenerals.Append(W().roster[30]);  // a playing client
    }
    // Ticks until the game clock reaches clock; if a tick reports that it did not run, ASSERT_TRUE
    // returns from the helper instead of spinning on a clock that no longer moves.
    void TickTo(int clock) {
        while (W().gameClock < clock) ASSERT_TRUE(headless->timer.Tick());
    }
};

TEST_F(Timer, EachTickCountsTheClockAndLowersTheBusyCounterToZero) {
    // Busy counts down by one per tick and stops at zero: 2 becomes 1 after the first tick, 0
    // after the second, and stays 0 after the third.
    W().localPlayer.busy = 2;
    headless->timer.Tick();
    EXPECT_EQ(W().gameClock, 1);
    EXPECT_EQ(W().localPlayer.busy, 1);
    headless->timer.Tick();
    headless->timer.Tick();
    EXPECT_EQ(W().gameClock, 3);
    EXPECT_EQ(W().localPlayer.busy, 0);
    EXPECT_EQ(W().daytimeClock, 0);  // only a server counts daytime
    // A stopped timer does not tick.
    headless->timer.SetPeriod(0);
    EXPECT_FALSE(headless->timer.Tick());
    EXPECT_EQ(W().gameClock, 3);
}

TEST_F(Timer, ServerCountsDaytimeFromEightOClock) {
    // A nonempty host name makes this world a server. At 7:59:30 the tick adds no daytime; set to
    // 8:00:01, the next two ticks add one each, giving 2, while the game clock counts all three.
    W().serverState.hostName = "host";
    headless->clock.Set({2024, 5, 1, 7, 59, 30});
    headless->timer.Tick();
    EXPECT_EQ(W().daytimeClock, 0);
    headless->clock.Set({2024, 5, 1, 8, 0, 1});
    headless->timer.Tick();
    headless->timer.Tick();
    EXPECT_EQ(W().daytimeClock, 2);
    EXPECT_EQ(W().gameClock, 3);
}

TEST_F(Timer, FinishedMusicStartsAgainUnlessStopped) {
    headless->audio.OpenMusic(folder / "music" / "huaxia.mp3");  // opened, played to its end
    // While the stop item is checked a finished track is left stopped; unchecked, the next tick
    // plays it again, and a paused track is not restarted.
    Window().SetMenuChecked("停止(&P)", true);
    headless->timer.Tick();
    EXPECT_EQ(headless->audio.state, AudioOutput::kStopped);
    Window().SetMenuChecked("停止(&P)", false);
    headless->timer.Tick();
    EXPECT_EQ(headless->audio.state, AudioOutput::kPlaying);
    headless->audio.PauseMusic();
    headless->timer.Tick();
    EXPECT_EQ(headless->audio.state, AudioOutput::kPaused);
}

TEST_F(Timer, ClientWithoutGeneralsReportsTheEndOnceAndAFailedSendShowsTheFailure) {
    W().ownGenerals.Clear();
    W().listMode = ListMode::Generals;
    headless->timer.Tick();  // not connected: the report cannot go
    // The unsent report leaves the player state at -1 and the list mode at Idle; over both ticks
    // "offline" plays exactly once.
    EXPECT_EQ(W().localPlayer.state, -1);
    EXPECT_EQ(Display(), "非常抱歉，连接服务器失败，请检查网络，如需重新游戏，请重启游戏后点击继续游戏。");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_EQ(W().listMode, ListMode::Idle);
    headless->timer.Tick();
    EXPECT_EQ(CountSound("offline"), 1);
}

TEST_F(Timer, UnchosenMoveWarnsWithHeartbeatFromTheTwentyFifthTick) {
    W().listMode = ListMode::BattleActions;
    W().localPlayer.state = 1;
    W().localPlayer.lastActionTime = 100;
    // The last action was at 100 and the clock starts at 123. Ticking to 124 (24 after) gives no
    // heartbeat; the ticks at 125 to 130 give one each, six in all, and once a move is named the
    // tick at 131 adds none.
    W().gameClock = 123;
    TickTo(124);
    EXPECT_EQ(CountSound("heartbeat"), 0);
    TickTo(130);
    EXPECT_EQ(CountSound("heartbeat"), 6);
    // A chosen move stops the warning.
    W().ownAction.SetName("普通攻击");
    TickTo(131);
    EXPECT_EQ(CountSound("heartbeat"), 6);
}

TEST_F(Timer, GeneralNotSentOutInTimeGoesOutByHimself) {
    W().localPlayer.state = 5;  // a task battle: nothing to tell a peer
    W().localPlayer.opponentGeneral = 3;
    W().listMode = ListMode::Generals;
    W().localPlayer.lastActionTime = 100;
    // With the last action at 100, the ticks at 125 to 129 only warn, five heartbeats; at 130 the
    // general of the list line with value 1 goes out as general 30, that value becomes
    // fighterIndex, and his faction's combat music opens.
    W().gameClock = 124;
    Window().SetEnabled(Control::SelectionList, true);
    Window().SetItems(Control::SelectionList, {{"帐下将士：", 0}, {"1. 某将", 1}});
    TickTo(129);
    EXPECT_EQ(CountSound("heartbeat"), 5);
    EXPECT_TRUE(W().ownFighter.GetName().empty());
    TickTo(130);
    EXPECT_EQ(W().ownFighter.GetId(), 30);
    EXPECT_EQ(W().localPlayer.fighterIndex, 1);
    EXPECT_EQ(OpenMusic(), "combat" + std::to_string(W().roster[30].GetFaction()));
    TickTo(131);
    EXPECT_EQ(CountSound("heartbeat"), 6);  // a general is out: no more warnings
}

// Each case holds the game clock, a number, two flags and a wall time, then the jobs due in order.
// With the number at 1, saves fall at 60, 120 and 240, a backup at 180, and probing also at 30; at
// 0 neither runs. The second flag trims logs at 300 and 600. At 600 taxes come at 9:03 but not
// 7:30; at 1200 desertions come only with the first flag off. Beasts update at 3:10:00, not a
// second later; the end check runs at 86400, not at 85800 or at 87000 with the first flag on.
TEST(PeriodicJobSchedule, JobsStartAtTheirTicksAndHours) {
    using J = PeriodicJob;
    const WallTime morning{2024, 5, 1, 9, 3, 17};
    struct Case {
        JobClock clock;
        std::vector<J> due;
    } cases[] = {
        {{60, 1, false, true, morning}, {J::SaveGameRegular, J::ProbeClients}},
        {{120, 1, false, true, morning}, {J::SaveGameRegular, J::ProbeClients}},
        {{180, 1, false, true, morning}, {J::SaveGameBackup, J::ProbeClients}},
        {{240, 1, false, true, morning}, {J::SaveGameRegular, J::ProbeClients}},
        {{30, 1, false, true, morning}, {J::ProbeClients}},
        {{60, 0, false, true, morning}, {}},
        {{600, 0, false, true, morning}, {J::TrimServerLogs}},
        {{600, 2, false, false, morning}, {J::SaveGameRegular, J::ProbeClients, J::CollectTaxes}},
        {{600, 2, false, false, {2024, 5, 1, 7, 30, 17}}, {J::SaveGameRegular, J::ProbeClients}},
        {{1200, 2, false, false, morning}, {J::SaveGameRegular, J::ProbeClients, J::CollectTaxes, J::ProcessDesertions}},
        {{1200, 2, true, false, morning}, {J::SaveGameRegular, J::ProbeClients, J::CollectTaxes}},
        {{7, 0, false, false, {2024, 5, 1, 3, 10, 0}}, {J::UpdateBeasts}},
        {{7, 0, false, false, {2024, 5, 1, 3, 10, 1}}, {}},
        {{86400, 0, false, false, {2024, 5, 1, 3, 11, 0}}, {J::CheckEndOfGame}},
        {{86400 - 600, 0, false, false, {2024, 5, 1, 3, 11, 0}}, {}},
        {{87000, 0, true, false, {2024, 5, 1, 3, 11, 0}}, {}},
        {{300, 0, false, true, morning}, {J::TrimServerLogs}},
    };
    for (const Case& c : cases) EXPECT_EQ(DuePeriodicJobs(c.clock), c.due) << c.clock.gameClock;
}

}  // namespace
}  // namespace lc::testing
