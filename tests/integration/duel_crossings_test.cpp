// A fall of a general whose report crosses another message on its way: the opponent's report of
// his own general's fall in the same turn, or the opponent leaving the game. Either way one
// outcome stands, both screens tell it, and the server holds what the screens show.
#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::Instance;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::StateOf;

constexpr int kGold = 5000;
constexpr int kTroops = 9500;

// In the first turn 张三's lord, with 1 HP left, is struck down by 李四's lord, who holds 900 HP;
// 张三 has 5000 gold and his lord 9500 troops. Then his lord is carried off the field, and his
// report of it goes to the server.
class FallCrossing : public testing::PlayerDuel {
protected:
    void StrikeDownTheLord() {
        ASSERT_NO_FATAL_FAILURE(Challenge());
        ASSERT_NO_FATAL_FAILURE(SendOutBoth());
        lordA = OwnGeneral(*a).GetId();
        a->Locked([](World& w) {
            w.profile.SetGold(kGold);
            w.ownGenerals[1].SetTroops(kTroops);
            return w.ownFighter.SetHp(1), w.ownFighter.SetTroops(kTroops), 0;
        });
        b->Locked([](World& w) { return w.ownFighter.SetHp(900), w.ownFighter.SetSpeed(250), 0; });
        ASSERT_NO_FATAL_FAILURE(PlayTurn(*b, *a, 1));
        ASSERT_EQ(HpOf(*a), 0);
    }

    // 张三 lost his lord's duel as a lord carried off loses it: all his gold, and the lord back
    // in the list with 1 HP and no troops; the server holds the same.
    void ExpectTheLordCarriedOff() {
        EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.escapes; }), 1);
        EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 0);
        EXPECT_NE(DisplayOf(*a).find("抢出战阵"), std::string::npos) << DisplayOf(*a);
        EXPECT_EQ(a->Locked([](World& w) { return w.profile.GetGold(); }), 0);
        const GameEntity lord = OwnGeneral(*a);
        EXPECT_EQ(lord.GetId(), lordA);
        EXPECT_EQ(lord.GetHp(), 1);
        EXPECT_EQ(lord.GetTroops(), 0);
        EXPECT_TRUE(a->Locked([](World& w) { return w.ownFighter.GetName().empty(); }));
        EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).gold == 0; }));
        EXPECT_EQ(ServerGeneral(lordA).GetHp(), 1);
        EXPECT_EQ(ServerGeneral(lordA).GetTroops(), 0);
    }

    // Both generals left the field in the turn: 李四 reports his general's fall first, and his
    // report reaches 张三 after 张三 reported his own, before the server's answer to it.
    void CrossTheReports() {
        toA->Hold(std::string(GeneralFallen::kKey));
        toA->Hold(std::string(FallenConfirmation::kKey));
        Stage(*b);
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals && toA->HeldCount() == 1; }));
        Stage(*a);
        ASSERT_TRUE(RunUntil([&] { return toA->HeldCount() == 2; }));  // his answer came after
        toA->Release();
    }

    // In the same turn 李四's general flees and gets away. His report reaches the server first;
    // it reaches 张三 after 张三 reported his own lord's fall (ownReportFirst), or while 张三 still
    // watches the turn.
    void BothLeaveTheFieldInOneTurn(bool ownReportFirst) {
        ASSERT_NO_FATAL_FAILURE(StrikeDownTheLord());
        ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
        ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));  // 李四's general flees
        if (ownReportFirst) {
            ASSERT_NO_FATAL_FAILURE(CrossTheReports());
        } else {
            Stage(*b);
            ASSERT_TRUE(RunUntil([&] { return ListModeOf(*b) == ListMode::Generals; }));
        }
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; }));
        EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.escapes; }), 1);
        EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.wins; }), 0);
        EXPECT_NE(DisplayOf(*b).find("战斗失败"), std::string::npos) << DisplayOf(*b);
        // The campaign goes on for both, with nobody in the field.
        EXPECT_EQ(StateOf(*a), 1);
        EXPECT_EQ(StateOf(*b), 1);
        for (int index : {ia, ib}) {
            EXPECT_EQ(ServerPlayer(index).state, 1);
            EXPECT_EQ(ServerPlayer(index).opponentGeneral, 0);
        }
    }

    int lordA = 0;
};

// 张三's report waits for its confirmation when 李四's comes: neither wins the duel, and each loses
// his general as his own report says.
TEST_F(FallCrossing, WhenBothGeneralsLeaveInOneTurnNeitherWinsWhileHisOwnReportWaits) {
    BothLeaveTheFieldInOneTurn(true);
    EXPECT_NE(DisplayOf(*a).find("战斗失败"), std::string::npos) << DisplayOf(*a);
    ExpectTheLordCarriedOff();
}

// 李四's report comes while 张三 still watches the turn: 张三 wins the duel before his lord's fall
// is known to anyone, and his lord comes back with 1 HP and his troops.
TEST_F(FallCrossing, WhenBothGeneralsLeaveInOneTurnTheFirstReportWinsTheOther) {
    BothLeaveTheFieldInOneTurn(false);
    EXPECT_NE(DisplayOf(*a).find("战斗胜利"), std::string::npos) << DisplayOf(*a);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 1);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.escapes; }), 0);
    const int gold = a->Locked([](World& w) { return w.profile.GetGold(); });
    EXPECT_GE(gold, kGold);
    EXPECT_EQ(OwnGeneral(*a).GetHp(), 1);
    EXPECT_EQ(OwnGeneral(*a).GetTroops(), kTroops);
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).gold == gold; }));
    EXPECT_EQ(ServerGeneral(lordA).GetHp(), 1);
}


// 李四's officer, without loyalty and with 1 HP left, is struck down by 张三's lord and taken alive,
// while 张三's lord flees in the same turn: 张三 wins no duel, but the officer joins him as the
// server has him join.
TEST_F(FallCrossing, WhenBothGeneralsLeaveInOneTurnAGeneralTakenAliveJoinsAllTheSame) {
    constexpr int kOfficer = 6;  // 蔡瑁, no lord
    ASSERT_EQ(ServerGeneral(kOfficer).GetOwner(), 0);
    host.Locked([&](World& w) { return w.roster[kOfficer].SetOwner(ib), 0; });
    b->Locked([&](World& w) { return w.ownGenerals.Append(w.roster[kOfficer].Clone()), 0; });
    ASSERT_NO_FATAL_FAILURE(Challenge());
    PressEnterOnRow(*a, 1);
    PressEnterOnRow(*b, 2);
    ASSERT_TRUE(BothIn(ListMode::BattleActions));
    ASSERT_EQ(b->Locked([](World& w) { return w.ownFighter.GetId(); }), kOfficer);
    a->Locked([](World& w) { return w.ownFighter.SetHp(900), w.ownFighter.SetSpeed(250), 0; });
    b->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(-100), 0; });
    ASSERT_NO_FATAL_FAILURE(PlayTurn(*a, *b, 1));
    ASSERT_EQ(HpOf(*b), 0);
    ASSERT_TRUE(a->headless.window.SetFocus(Control::DisplayBox));
    ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, vk::kEscape));  // 张三's lord flees
    ASSERT_NO_FATAL_FAILURE(CrossTheReports());
    ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; }));

    EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.surrenders; }), 1);
    EXPECT_EQ(b->Locked([](World& w) { return w.ownGenerals.Count(); }), 1);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.escapes; }), 1);
    EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 0);
    ASSERT_EQ(a->Locked([](World& w) { return w.ownGenerals.Count(); }), 2);
    const GameEntity joined = OwnGeneral(*a, 2);
    EXPECT_EQ(joined.GetId(), kOfficer);
    EXPECT_EQ(joined.GetHp(), 1);
    EXPECT_EQ(joined.GetTroops(), 0);
    const GameEntity onServer = ServerGeneral(kOfficer);
    EXPECT_EQ(onServer.GetOwner(), ia);
    EXPECT_EQ(onServer.GetHp(), joined.GetHp());
    EXPECT_EQ(onServer.GetTroops(), joined.GetTroops());
}

// 李四 leaves the game before 张三's report of his lord's fall reaches the server, which answers
// that the opponent is gone: the lord's duel is lost as he fell, then the campaign ends.
TEST_F(FallCrossing, AFallReportThatCrossesTheOpponentsDisconnectIsSettled) {
    ASSERT_NO_FATAL_FAILURE(StrikeDownTheLord());
    b->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ib).clientAddress.empty(); }));
    Stage(*a);
    ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0; }));
    ExpectTheLordCarriedOff();
    EXPECT_NE(DisplayOf(*a).find("很抱歉，对方断线了！"), std::string::npos) << DisplayOf(*a);
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).state == 0; }));
}

// 张三's officer, with 1 HP left and loyal to the end, is struck down as 李四 leaves the game: the
// duel is lost as reported, the officer is gone from 张三's list, and the server, which learns of
// the fall only as the opponent is gone, counts his death all the same.
TEST_F(FallCrossing, AnOfficerKilledAsTheOpponentLeavesIsGoneOnTheScreenAndOnTheServer) {
    constexpr int kOfficer = 6;  // 蔡瑁, no lord
    ASSERT_EQ(ServerGeneral(kOfficer).GetOwner(), 0);
    host.Locked([&](World& w) { return w.roster[kOfficer].SetOwner(ia), w.roster[kOfficer].SetDeathCount(0), 0; });
    a->Locked([&](World& w) { return w.ownGenerals.Append(w.roster[kOfficer].Clone()), 0; });
    ASSERT_NO_FATAL_FAILURE(Challenge());
    PressEnterOnRow(*a, 2);
    PressEnterOnRow(*b, 1);
    ASSERT_TRUE(BothIn(ListMode::BattleActions));
    ASSERT_EQ(a->Locked([](World& w) { return w.ownFighter.GetId(); }), kOfficer);
    a->Locked([](World& w) { return w.ownFighter.SetHp(1), w.ownFighter.SetLoyalty(1000), 0; });
    b->Locked([](World& w) { return w.ownFighter.SetHp(900), w.ownFighter.SetSpeed(250), 0; });
    ASSERT_NO_FATAL_FAILURE(PlayTurn(*b, *a, 1));
    ASSERT_EQ(HpOf(*a), 0);
    b->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ib).clientAddress.empty(); }));
    Stage(*a);
    ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0; }));

    EXPECT_NE(DisplayOf(*a).find("战斗失败"), std::string::npos) << DisplayOf(*a);
    EXPECT_NE(DisplayOf(*a).find("很抱歉，对方断线了！"), std::string::npos) << DisplayOf(*a);
    ASSERT_EQ(a->Locked([](World& w) { return w.ownGenerals.Count(); }), 1);
    EXPECT_NE(OwnGeneral(*a).GetId(), kOfficer);
    EXPECT_TRUE(RunUntil([&] { return ServerPlayer(ia).state == 0; }));
    EXPECT_TRUE(RunUntil([&] { return ServerGeneral(kOfficer).GetOwner() == 0; }));
    EXPECT_EQ(ServerGeneral(kOfficer).GetDeathCount(), 1);
}

}  // namespace
}  // namespace lc
