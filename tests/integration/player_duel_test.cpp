// A whole duel between two players, as two people play it: a host builds a server, two players
// join it in their own instances of the program, one challenges the other from the player list,
// both send out their lords and fight turn by turn until one lord is carried off, and the
// beaten side withdraws, which ends the campaign. Every turn both screens must tell one fight.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/list_mode.h"
#include "game_roads.h"
#include "holding_client.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

using testing::HoldingClient;
using testing::Instance;
using testing::PressEnterOnRow;
using testing::RowStartingWith;
using testing::RunUntil;
using testing::WaitOutBusy;

int ListModeOf(Instance& i) { return i.Locked([](World& w) { return w.listMode; }); }
int StateOf(Instance& i) { return i.Locked([](World& w) { return w.localPlayer.state; }); }
int HpOf(Instance& i) { return i.Locked([](World& w) { return w.ownFighter.GetHp(); }); }
std::string DisplayOf(Instance& i) { return i.headless.window.Text(Control::DisplayBox); }

// The two powers at the end of the last exchange line of the battle log ("...！\r\n火系57:步兵-3。"):
// the own first. Digits, the sign and the colon are never the second byte of a GBK character.
std::pair<int, int> LastPowers(Instance& i) {
    const std::string line = i.Locked([](World& w) {
        return w.localPlayer.battleLog.Empty() ? std::string() : w.localPlayer.battleLog[w.localPlayer.battleLog.Count()];
    });
    const auto isNumber = [](char c) { return (c >= '0' && c <= '9') || c == '-'; };
    const size_t colon = line.rfind(':');
    if (colon == std::string::npos) return {0, 0};
    size_t ownFrom = colon;
    while (ownFrom > 0 && isNumber(line[ownFrom - 1])) --ownFrom;
    size_t enemyFrom = colon + 1;
    while (enemyFrom < line.size() && !isNumber(line[enemyFrom])) ++enemyFrom;
    return {std::stoi(line.substr(ownFrom, colon - ownFrom)), std::stoi(line.substr(enemyFrom))};
}

// 张三 (a) and 李四 (b) on one server; a's client control lets the test hold back what reaches him.
class PlayerDuel : public ::testing::Test {
protected:
    void SetUp() override {
        const int port = testing::BuildServer(host);
        ASSERT_NE(port, 0);
        auto holding = std::make_unique<HoldingClient>();
        toA = holding.get();
        a = std::make_unique<Instance>(testing::OnPort(port), 0, std::move(holding));
        b = std::make_unique<Instance>(testing::OnPort(port));
        ASSERT_TRUE(testing::JoinWithNewGame(*a, "张三"));
        ASSERT_TRUE(testing::JoinWithNewGame(*b, "李四"));
        ia = a->Locked([](World& w) { return w.localPlayer.playerId; });
        ib = b->Locked([](World& w) { return w.localPlayer.playerId; });
    }

    // 张三 challenges 李四 from the player list; 李四 accepts in the box that asks him.
    void Challenge() {
        WaitOutBusy(*a);
        ASSERT_TRUE(a->headless.window.ChooseMenu("查看玩家列表(&P)"));
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Players && RowStartingWith(a->headless.window, "李四@") > 0; }));
        WaitOutBusy(*a);
        b->headless.dialogs.QueueButton(DialogButton::Ok);
        PressEnterOnRow(*a, RowStartingWith(a->headless.window, "李四@"));
        ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 1 && StateOf(*b) == 1; }));
        ASSERT_TRUE(BothIn(ListMode::Generals));
        EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.opponentId; }), ib);
        EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.opponentId; }), ia);
    }

    // Both send out their first general; the move menus open on both sides.
    void SendOutBoth() {
        PressEnterOnRow(*a, 1);
        PressEnterOnRow(*b, 1);
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
    }

    bool BothIn(int mode) {
        return RunUntil([&] { return ListModeOf(*a) == mode && ListModeOf(*b) == mode; });
    }

    // One turn: first chooses the ordinary attack, then second. The first waits with nothing told
    // until the other's move comes; then both screens must tell one fight as turn `turn`: one
    // winner, the same two powers, and what each says the other lost is what the other lost.
    void PlayTurn(Instance& first, Instance& second, int turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const int hpA = HpOf(*a), hpB = HpOf(*b);
        PressEnterOnRow(first, 1);
        EXPECT_EQ(ListModeOf(first), ListMode::BattleActions) << DisplayOf(first);
        PressEnterOnRow(second, 1);
        ASSERT_TRUE(BothIn(ListMode::TurnRunning));
        EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.matchup; }),
                  -b->Locked([](World& w) { return w.localPlayer.matchup; }));
        const std::pair<int, int> powersA = LastPowers(*a), powersB = LastPowers(*b);
        EXPECT_EQ(powersA.first, powersB.second);
        EXPECT_EQ(powersA.second, powersB.first);
        const int da = a->Locked([](World& w) { return w.localPlayer.lastDamage; });
        const int db = b->Locked([](World& w) { return w.localPlayer.lastDamage; });
        // (A client does not know how much HP the peer's general has left: a general loses at
        // most what he has.)
        EXPECT_EQ(std::min(std::max(0, da), hpB), hpB - HpOf(*b));
        EXPECT_EQ(std::min(std::max(0, db), hpA), hpA - HpOf(*a));
        const std::string narrationA = DisplayOf(*a), narrationB = DisplayOf(*b);
        EXPECT_FALSE(narrationA.find("损兵折将") != std::string::npos && narrationB.find("损兵折将") != std::string::npos);
        EXPECT_NE(narrationA.find("第" + std::to_string(turn) + "回合结束"), std::string::npos) << narrationA;
        EXPECT_NE(narrationB.find("第" + std::to_string(turn) + "回合结束"), std::string::npos) << narrationB;
    }

    // The turn's sounds are staged on the fast timer of one player until it leaves the running
    // turn, or for at most `ticks` ticks.
    void Stage(Instance& i, int ticks = 200) {
        for (int tick = 0; tick < ticks && ListModeOf(i) == ListMode::TurnRunning; ++tick) {
            i.headless.timer.Tick();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // Both stage the turn side by side; then the next turn opens, or the fallen lord's side
    // reports him fallen and the duel ends on both sides.
    void StageBoth() {
        for (int tick = 0; tick < 200; ++tick) {
            bool staging = false;
            for (Instance* i : {a.get(), b.get()}) {
                if (ListModeOf(*i) != ListMode::TurnRunning) continue;
                staging = true;
                i->headless.timer.Tick();
            }
            if (!staging) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_TRUE(RunUntil([&] {
            const int ma = ListModeOf(*a), mb = ListModeOf(*b);
            return (ma == ListMode::BattleActions && mb == ListMode::BattleActions) ||
                   (ma == ListMode::Generals && mb == ListMode::Generals);
        }));
    }

    Instance host;
    HoldingClient* toA = nullptr;
    std::unique_ptr<Instance> a, b;
    int ia = 0, ib = 0;
};

TEST_F(PlayerDuel, FromTheChallengeToTheEndOfTheCampaign) {
    Challenge();
    // 李四's lord goes out with little strength left, so the duel ends within a few turns.
    b->Locked([](World& w) {
        w.ownGenerals[1].SetHp(12);
        return 0;
    });
    SendOutBoth();

    bool over = false;
    for (int turn = 1; turn <= 30 && !over; ++turn) {
        PlayTurn(*a, *b, turn);
        StageBoth();
        over = ListModeOf(*a) == ListMode::Generals;
    }
    ASSERT_TRUE(over) << "李四's lord lasted thirty turns";
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 1);
    EXPECT_EQ(StateOf(*a), 1);  // the campaign goes on: 李四 may send another general
    EXPECT_EQ(StateOf(*b), 1);

    // 李四 gives up the campaign; 张三 wins it.
    b->headless.dialogs.QueueButton(DialogButton::Ok);  // the penalty for an early withdrawal
    ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
    ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
    ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0 && StateOf(*b) == 0; }));
    EXPECT_NE(DisplayOf(*a).find("对方大败而归"), std::string::npos);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.history[w.localPlayer.history.Count()]; }),
              "张三取得了对李四战争的胜利！");
    EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.history[w.localPlayer.history.Count()]; }), "李四惜败于张三。");
    ASSERT_TRUE(RunUntil([&] {
        return host.Locked([&](World& w) { return w.playerTable[ia].state == 0 && w.playerTable[ib].state == 0; });
    }));
}

// 李四's general leaves the field. His fall goes to the server as 张三's client has already opened
// the next turn and 张三 has answered at once; the fall reaches 张三 only after his move has reached
// 李四, who by then has lost the duel and waits to send out his next general. That move belongs to
// no duel: the next duel's turns must pair each move with the other's of the same turn.
class WinnersMoveCrossingTheFall : public PlayerDuel {
protected:
    // loserHp: what 李四's lord has left when the last turn begins; flees: he flees during it.
    void Cross(int loserHp, bool flees) {
        Challenge();
        SendOutBoth();
        // 张三's lord strikes with all his strength.
        a->Locked([](World& w) { return w.ownFighter.SetHp(900), 0; });
        b->Locked([&](World& w) { return w.ownFighter.SetHp(loserHp), w.ownFighter.SetSpeed(250), 0; });
        PlayTurn(*b, *a, 1);
        if (flees) {
            ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
            ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        }

        // The fall is settled with 李四 while it waits on its way to 张三.
        toA->Hold(std::string(GeneralFallen::kKey));
        Stage(*b);
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals && toA->HeldCount() == 1; }));
        Stage(*a);
        ASSERT_EQ(ListModeOf(*a), ListMode::BattleActions);
        PressEnterOnRow(*a, 1);
        // A text 张三 sends after his move: once 李四 shows it, the move has reached him.
        ASSERT_TRUE(a->headless.client->Send(WriteMessage(PeerText{ia, ib, "随后"})));
        ASSERT_TRUE(RunUntil([&] { return DisplayOf(*b) == "随后"; }));
        toA->Release();
        ASSERT_TRUE(BothIn(ListMode::Generals));
        EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 1);
        EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.escapes; }), 1);

        // 李四's lord, cured, goes out again against 张三's; 李四 chooses first.
        for (Instance* i : {a.get(), b.get()})
            i->Locked([](World& w) { return w.ownGenerals[1].SetHp(500), 0; });
        SendOutBoth();
        PlayTurn(*b, *a, 1);
        StageBoth();
        ASSERT_EQ(ListModeOf(*a), ListMode::BattleActions);
        PlayTurn(*a, *b, 2);
        StageBoth();
        PlayTurn(*b, *a, 3);
    }
};

TEST_F(WinnersMoveCrossingTheFall, OfALordCarriedOff) { Cross(1, false); }

TEST_F(WinnersMoveCrossingTheFall, OfAGeneralWhoFlees) { Cross(500, true); }

}  // namespace
}  // namespace lc
