// A player duel right after a tournament match, between the two players who fought it: no
// general of the match stays in the field. Each side sends out his own general, as listed, and
// both screens tell one fight; a campaign given up before anyone was sent out leaves the list and
// the tournament score as they were.
#include "player_duel.h"

namespace lc {
namespace {

using testing::ChooseCityAction;
using testing::ChooseTheOpenArena;
using testing::DisplayOf;
using testing::Instance;
using testing::LastHistoryOf;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;
using testing::StateOf;

constexpr int kCure = 2;  // of the city-action menu

// At 10:20, 李四's lord takes the open arena of the desert corner; 张三's lord challenges him there
// and wins the match; then 李四 has his lord cured and 张三 challenges 李四 to a duel.
class DuelAfterATournamentMatch : public testing::PlayerDuel {
protected:
    void SetUp() override {
        PlayerDuel::SetUp();
        if (HasFatalFailure()) return;
        host.headless.clock.Set({.hour = 10, .minute = 20});
        ASSERT_NO_FATAL_FAILURE(ChooseTheOpenArena(*b));
        ASSERT_TRUE(RunUntil([&] { return DisplayOf(*b).starts_with("现在这是一座空擂"); })) << DisplayOf(*b);
        ASSERT_NO_FATAL_FAILURE(ChooseTheOpenArena(*a));
        ASSERT_TRUE(BothIn(ListMode::BattleActions));
        lordA = OwnGeneral(*a).GetId();
        lordB = OwnGeneral(*b).GetId();
        // 李四's lord goes into the ring with little strength left.
        b->Locked([](World& w) { return w.ownFighter.SetHp(12), 0; });
        ASSERT_TRUE(FightUntilOneFalls()) << "李四's lord lasted thirty turns";
        ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0 && StateOf(*b) == 0; }));
        ASSERT_EQ(a->Locked([](World& w) { return w.localPlayer.wins; }), 1);
        ASSERT_EQ(OwnGeneral(*a).GetScore(), 1);
        ASSERT_EQ(ServerGeneral(lordA).GetScore(), 1);
        ASSERT_EQ(OwnGeneral(*b).GetHp(), 1);

        ASSERT_NO_FATAL_FAILURE(ChooseCityAction(*b, kCure));
        ASSERT_TRUE(RunUntil([&] { return ServerGeneral(lordB).GetHp() == OwnGeneral(*b).GetMaxHp(); }));
        ASSERT_NO_FATAL_FAILURE(Challenge());
    }

    // The generals' fight after both were sent out: a few turns told alike on both screens.
    void FightThreeTurns() {
        for (int turn = 1; turn <= 3; ++turn) {
            PlayTurn(turn % 2 == 1 ? *b : *a, turn % 2 == 1 ? *a : *b, turn);
            StageBoth();
            ASSERT_EQ(ListModeOf(*a), ListMode::BattleActions);
        }
    }

    int lordA = 0, lordB = 0;
};

// 李四 sends out first: 张三, the winner of the match, has nobody in the field until he sends
// out a general himself, or the time for it runs out and his first general goes.
TEST_F(DuelAfterATournamentMatch, TheWinnerSendsOutHisOwnGeneral) {
    PressEnterOnRow(*b, 1);
    ASSERT_TRUE(RunUntil([&] { return a->Locked([](World& w) { return w.localPlayer.opponentGeneral; }) == lordB; }));
    EXPECT_EQ(ListModeOf(*a), ListMode::Generals);
    EXPECT_TRUE(a->Locked([](World& w) { return w.ownFighter.GetName().empty(); }));
    const GameEntity listed = OwnGeneral(*a);
    for (int tick = 0; tick < 30 && ListModeOf(*a) == ListMode::Generals; ++tick) {
        a->headless.timer.Tick();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(BothIn(ListMode::BattleActions));
    EXPECT_EQ(a->Locked([](World& w) { return w.ownFighter.GetId(); }), lordA);
    EXPECT_EQ(HpOf(*a), listed.GetHp());
    EXPECT_EQ(a->Locked([](World& w) { return w.ownFighter.GetEngagement(); }), 0);
    EXPECT_EQ(b->Locked([](World& w) { return w.localPlayer.opponentGeneral; }), lordA);
    FightThreeTurns();
}

// 张三 sends out first: 李四, the loser of the match, fights with his cured lord.
TEST_F(DuelAfterATournamentMatch, TheLoserFightsWithHisLordAsListed) {
    PressEnterOnRow(*a, 1);
    ASSERT_TRUE(RunUntil([&] { return b->Locked([](World& w) { return w.localPlayer.opponentGeneral; }) == lordA; }));
    EXPECT_EQ(ListModeOf(*b), ListMode::Generals);
    EXPECT_TRUE(b->Locked([](World& w) { return w.ownFighter.GetName().empty(); }));
    PressEnterOnRow(*b, 1);
    ASSERT_TRUE(BothIn(ListMode::BattleActions));
    EXPECT_EQ(HpOf(*b), OwnGeneral(*b).GetMaxHp());
    EXPECT_EQ(HpOf(*b), ServerGeneral(lordB).GetHp());
    FightThreeTurns();
}

// 李四 gives up the campaign before anyone was sent out: 张三 wins it, and his lord stays as he
// is listed, on his screen and on the server, with the one win of his match.
TEST_F(DuelAfterATournamentMatch, AWithdrawalBeforeTheSendOutLeavesTheWinnersLordAsListed) {
    // Since the match his lord has healed a little and lost troops.
    for (Instance* i : {a.get(), &host})
        i->Locked([&](World& w) {
            GameEntity& lord = i == &host ? w.roster[lordA] : w.ownGenerals[1];
            return lord.SetHp(lord.GetHp() + 2), lord.SetTroops(4321), 0;
        });
    const GameEntity before = OwnGeneral(*a);
    b->headless.dialogs.QueueButton(DialogButton::Ok);  // the penalty for an early withdrawal
    ASSERT_TRUE(b->headless.window.SetFocus(Control::DisplayBox));
    ASSERT_TRUE(b->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
    ASSERT_TRUE(RunUntil([&] { return StateOf(*a) == 0 && StateOf(*b) == 0; }));
    EXPECT_EQ(DisplayOf(*a), "对方大败而归，张三赢得了本次战役的胜利！");
    EXPECT_EQ(LastHistoryOf(*a), "张三取得了对李四战争的胜利！");
    EXPECT_EQ(LastHistoryOf(*b), "李四惜败于张三。");
    const GameEntity after = OwnGeneral(*a);
    EXPECT_EQ(after.GetHp(), before.GetHp());
    EXPECT_EQ(after.GetTroops(), 4321);
    EXPECT_EQ(after.GetScore(), 1);
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ia).state == 0 && ServerPlayer(ib).state == 0; }));
    const GameEntity onServer = ServerGeneral(lordA);
    EXPECT_EQ(onServer.GetHp(), after.GetHp());
    EXPECT_EQ(onServer.GetTroops(), after.GetTroops());
    EXPECT_EQ(onServer.GetScore(), after.GetScore());
}

}  // namespace
}  // namespace lc
