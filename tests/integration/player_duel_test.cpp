// A whole duel between two players, as two people play it: a host builds a server, two players
// join it in their own instances of the program, one challenges the other from the player list,
// both send out their lords and fight turn by turn until one lord is carried off, and the
// beaten side withdraws, which ends the campaign. Every turn both screens must tell one fight.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <string>

#include "core/list_mode.h"
#include "game_roads.h"

namespace lc {
namespace {

using testing::Instance;
using testing::PressEnterOnRow;
using testing::RowStartingWith;
using testing::RunUntil;
using testing::WaitOutBusy;

int ListModeOf(Instance& i) { return i.Locked([](World& w) { return w.listMode; }); }
int StateOf(Instance& i) { return i.Locked([](World& w) { return w.localPlayer.state; }); }

TEST(PlayerDuel, FromTheChallengeToTheEndOfTheCampaign) {
    Instance host;
    const int port = testing::BuildServer(host);
    ASSERT_NE(port, 0);
    Instance a(testing::OnPort(port)), b(testing::OnPort(port));
    ASSERT_TRUE(testing::JoinWithNewGame(a, "张三"));
    ASSERT_TRUE(testing::JoinWithNewGame(b, "李四"));
    const int ia = a.Locked([](World& w) { return w.localPlayer.playerId; });
    const int ib = b.Locked([](World& w) { return w.localPlayer.playerId; });
    // 张三 challenges 李四 from the player list; 李四 accepts in the box that asks him.
    WaitOutBusy(a);
    ASSERT_TRUE(a.headless.window.ChooseMenu("查看玩家列表(&P)"));
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(a) == ListMode::Players && RowStartingWith(a.headless.window, "李四@") > 0; }));
    WaitOutBusy(a);
    b.headless.dialogs.QueueButton(DialogButton::Ok);
    PressEnterOnRow(a, RowStartingWith(a.headless.window, "李四@"));
    ASSERT_TRUE(RunUntil([&] { return StateOf(a) == 1 && StateOf(b) == 1; }));
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(a) == ListMode::Generals && ListModeOf(b) == ListMode::Generals; }));
    EXPECT_EQ(a.Locked([](World& w) { return w.localPlayer.opponentId; }), ib);
    EXPECT_EQ(b.Locked([](World& w) { return w.localPlayer.opponentId; }), ia);
    // 李四's lord goes out with little strength left, so the duel ends within a few turns.
    b.Locked([](World& w) {
        w.ownGenerals[1].SetHp(12);
        return 0;
    });

    // Both send out their lords; the move menus open on both sides.
    PressEnterOnRow(a, 1);
    PressEnterOnRow(b, 1);
    ASSERT_TRUE(RunUntil(
        [&] { return ListModeOf(a) == ListMode::BattleActions && ListModeOf(b) == ListMode::BattleActions; }));

    const auto hpOf = [](Instance& i) { return i.Locked([](World& w) { return w.ownFighter.GetHp(); }); };
    bool over = false;
    for (int turn = 1; turn <= 30 && !over; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const int hpA = hpOf(a), hpB = hpOf(b);
        // Each uses the first entry of his menu, the ordinary attack.
        PressEnterOnRow(a, 1);
        PressEnterOnRow(b, 1);
        ASSERT_TRUE(RunUntil(
            [&] { return ListModeOf(a) == ListMode::TurnRunning && ListModeOf(b) == ListMode::TurnRunning; }));
        // One fight on both screens: one winner, and what each says the other lost is what the
        // other lost.
        const int wa = a.Locked([](World& w) { return w.localPlayer.matchup; });
        const int wb = b.Locked([](World& w) { return w.localPlayer.matchup; });
        EXPECT_EQ(wa, -wb);
        const int da = a.Locked([](World& w) { return w.localPlayer.lastDamage; });
        const int db = b.Locked([](World& w) { return w.localPlayer.lastDamage; });
        // (A client does not know how much HP the peer's general has left: a general loses at
        // most what he has.)
        EXPECT_EQ(std::min(std::max(0, da), hpB), hpB - hpOf(b));
        EXPECT_EQ(std::min(std::max(0, db), hpA), hpA - hpOf(a));
        const std::string narrationA = a.headless.window.Text(Control::DisplayBox);
        const std::string narrationB = b.headless.window.Text(Control::DisplayBox);
        EXPECT_FALSE(narrationA.find("损兵折将") != std::string::npos && narrationB.find("损兵折将") != std::string::npos);
        EXPECT_NE(narrationA.find("第" + std::to_string(turn) + "回合结束"), std::string::npos);
        EXPECT_NE(narrationB.find("第" + std::to_string(turn) + "回合结束"), std::string::npos);

        // The turn's sounds are staged on the fast timer; then the next turn opens, or the
        // fallen lord's side reports him fallen and the duel ends on both sides.
        for (int tick = 0; tick < 200; ++tick) {
            bool staging = false;
            for (Instance* i : {&a, &b}) {
                if (ListModeOf(*i) != ListMode::TurnRunning) continue;
                staging = true;
                i->headless.timer.Tick();
            }
            if (!staging) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_TRUE(RunUntil([&] {
            const int ma = ListModeOf(a), mb = ListModeOf(b);
            return (ma == ListMode::BattleActions && mb == ListMode::BattleActions) ||
                   (ma == ListMode::Generals && mb == ListMode::Generals);
        }));
        over = ListModeOf(a) == ListMode::Generals;
    }
    ASSERT_TRUE(over) << "李四's lord lasted thirty turns";
    EXPECT_EQ(a.Locked([](World& w) { return w.localPlayer.wins; }), 1);
    EXPECT_EQ(StateOf(a), 1);  // the campaign goes on: 李四 may send another general
    EXPECT_EQ(StateOf(b), 1);

    // 李四 gives up the campaign; 张三 wins it.
    b.headless.dialogs.QueueButton(DialogButton::Ok);  // the penalty for an early withdrawal
    ASSERT_TRUE(b.headless.window.SetFocus(Control::DisplayBox));
    ASSERT_TRUE(b.headless.window.PressKey(Control::DisplayBox, vk::kEscape));
    ASSERT_TRUE(RunUntil([&] { return StateOf(a) == 0 && StateOf(b) == 0; }));
    EXPECT_NE(a.headless.window.Text(Control::DisplayBox).find("对方大败而归"), std::string::npos);
    EXPECT_EQ(a.Locked([](World& w) { return w.localPlayer.history[w.localPlayer.history.Count()]; }),
              "张三取得了对李四战争的胜利！");
    EXPECT_EQ(b.Locked([](World& w) { return w.localPlayer.history[w.localPlayer.history.Count()]; }), "李四惜败于张三。");
    ASSERT_TRUE(RunUntil([&] {
        return host.Locked([&](World& w) { return w.playerTable[ia].state == 0 && w.playerTable[ib].state == 0; });
    }));
}

}  // namespace
}  // namespace lc
