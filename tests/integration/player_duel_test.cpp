// A whole duel between two players, as two people play it: a host builds a server, two players
// join it in their own instances of the program, one challenges the other from the player list,
// both send out their lords and fight turn by turn until one lord is carried off, and the
// beaten side withdraws, which ends the campaign. Every turn both screens must tell one fight.
#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::HpOf;
using testing::Instance;
using testing::ListModeOf;
using testing::PlayerDuel;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::StateOf;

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

// 张三's lord, healed above his maximum in the duel, wins it: his list shows the maximum, the
// server holds the same, and his game taken up again on his machine gives it back.
TEST_F(PlayerDuel, AnOverHealedWinnerKeepsTheHpHisListShows) {
    Challenge();
    SendOutBoth();
    const int lord = OwnGeneral(*a).GetId();
    const int maxHp = OwnGeneral(*a).GetMaxHp();
    a->Locked([&](World& w) { return w.ownFighter.SetHp(maxHp + 449), 0; });  // as a strong heal leaves him
    b->Locked([](World& w) { return w.ownFighter.SetHp(1), 0; });
    PlayTurn(*b, *a, 1);
    StageBoth();
    ASSERT_EQ(ListModeOf(*a), ListMode::Generals);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 1);
    EXPECT_EQ(OwnGeneral(*a).GetHp(), maxHp);
    EXPECT_TRUE(RunUntil([&] { return ServerGeneral(lord).GetHp() == maxHp; })) << ServerGeneral(lord).GetHp();

    a->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ia).clientAddress.empty(); }));
    Instance again(testing::OnPort(host.headless.server->Port()));
    again.Locked([](World& w) { return w.diskInfo.serial = "DISK-张三", 0; });
    ASSERT_TRUE(RunUntil([&] { return again.headless.window.Enabled(Control::DisplayBox); }));
    ASSERT_TRUE(again.headless.window.PressKey(Control::DisplayBox, vk::kReturn));  // past the welcome screen
    again.headless.dialogs.QueueText("127.0.0.1");
    again.headless.dialogs.QueueText("张三");
    again.headless.dialogs.QueueText("");
    ASSERT_TRUE(again.headless.window.ChooseMenu("继续游戏_重连服务器(&C)"));
    ASSERT_TRUE(RunUntil([&] { return again.Locked([](World& w) { return w.ownGenerals.Count(); }) == 1; }));
    EXPECT_EQ(OwnGeneral(again).GetId(), lord);
    EXPECT_EQ(OwnGeneral(again).GetHp(), maxHp);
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
        // The fall is settled with 李四 while it waits on its way to 张三 (a lord carried off is
        // reported as the turn strikes him).
        toA->Hold(std::string(GeneralFallen::kKey));
        PlayTurn(*b, *a, 1);
        if (flees) {
            ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
            ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
        }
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
