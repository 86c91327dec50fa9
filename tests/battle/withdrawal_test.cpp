#include "battle/withdrawal.h"
#include "battle_client_fixture.h"
#include "platform/text.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class Withdrawal : public BattleClient {
protected:
    ScriptedDialogs& Dialogs() { return host.dialogs; }
    void Hunt() {
        W().currentTask = GameEntity();
        W().currentTask.SetName("巨猿");
        W().currentTask.SetKindCode(7);
        W().currentTask.SetId(16);
        W().enemyList.Clear();
        W().enemyList.Append(W().banditKindTable[16]);
        Me().state = 5;
        Me().opponentId = -1;
        Me().opponentName = "巨猿";
        W().listMode = ListMode::Generals;
    }
};

TEST_F(Withdrawal, EarlyWithdrawalCostsGoldAfterTheQuestion) {
    struct Case {
        int duels;
        int gold;
        int goldAfter;
        bool asked;
    };
    const Case cases[] = {{0, 1000, 700, true}, {1, 1000, 800, true}, {2, 1000, 900, true},
                          {3, 1000, 1000, false}, {7, 1000, 1000, false}, {0, 120, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duels);
        FieldDuel(10, RosterGeneral(20), 1);
        W().listMode = ListMode::Generals;
        W().profile.SetCampaignBattles(c.duels);
        W().profile.SetGold(c.gold);
        const size_t shown = Dialogs().History().size();
        if (c.asked) Dialogs().QueueButton(DialogButton::Ok);
        WithdrawFromBattle(game, 0);
        EXPECT_EQ(W().profile.GetGold(), c.goldAfter);
        ASSERT_EQ(Dialogs().History().size(), shown + (c.asked ? 1 : 0));
        if (c.asked) {
            const int penalty = (3 - c.duels) * 100;
            EXPECT_EQ(Dialogs().History().back().text, "现在才打了" + Dec(c.duels) + "仗，如果撤军，将被扣罚黄金" + Dec(penalty) +
                                                            "两，确定要撤军吗？");
            EXPECT_EQ(Dialogs().History().back().caption, "是否撤军");
        }
        EXPECT_EQ(Sent(), Messages({"kk     7     9ii" + Dec(c.goldAfter), "mm     7dd0"}));
    }
}

TEST_F(Withdrawal, CancelledQuestionChangesNothing) {
    FieldDuel(10, RosterGeneral(20), 1);
    W().listMode = ListMode::Generals;
    W().profile.SetGold(1000);
    Dialogs().QueueButton(DialogButton::Cancel);
    WithdrawFromBattle(game, 0);
    EXPECT_EQ(W().profile.GetGold(), 1000);
    EXPECT_EQ(Me().state, 1);
    EXPECT_EQ(Me().battles, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Withdrawal, ForcedWithdrawalFromAPlayerDuelAsksNothing) {
    FieldDuel(10, RosterGeneral(20), 1);
    Me().battleCityX = 4;
    Me().battleCityY = 4;
    W().profile.SetGold(1000);
    Window().AddItem(Control::SelectionList, "1、将");
    WithdrawFromBattle(game, 1);
    EXPECT_TRUE(Dialogs().History().empty());
    EXPECT_EQ(W().profile.GetGold(), 700);
    EXPECT_EQ(Display(), "小明不敌对方，战败撤军。小明决心重整旗鼓，报仇血恨！");
    EXPECT_EQ(LastHistory(), "小明惜败于老王。");
    EXPECT_EQ(Me().battles, 1);
    EXPECT_EQ(Me().state, 0);
    EXPECT_EQ(Me().opponentId, 0);
    EXPECT_EQ(Me().battleCityX, 0);
    EXPECT_TRUE(W().ownFighter.GetName().empty()) << "no general stays in the field";
    EXPECT_EQ(W().listMode, ListMode::AfterBattle);
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 0);
    EXPECT_FALSE(Window().Enabled(Control::SelectionList));
    EXPECT_EQ(TakeSounds().back(), "lose");
    EXPECT_EQ(Music(), "huaxia");
    EXPECT_EQ(Sent(), Messages({"kk     7     9ii700", "mm     7dd0"}));
}

TEST_F(Withdrawal, GivingUpAHuntFailsItAndReportsTheHunt) {
    Hunt();
    W().profile.SetCampaignBattles(3);
    W().profile.SetMapX(2);
    W().profile.SetMapY(5);
    Dialogs().QueueButton(DialogButton::Ok);
    WithdrawFromBattle(game, 0);
    ASSERT_EQ(Dialogs().History().size(), 1u) << "the task question even without a penalty";
    EXPECT_EQ(Dialogs().History()[0].text, "你正在执行任务，如果现在撤军，任务将以失败告终，确定要撤军吗？");
    EXPECT_EQ(W().currentTask.GetStatus(), -1);
    EXPECT_TRUE(W().enemyList.Empty());
    EXPECT_EQ(Display(), "小明不敌对方，战败撤军。小明未能完成此次巨猿任务，可惜！");
    // What giving up cost (here nothing) goes to the server, then the failed hunt.
    EXPECT_EQ(Sent(), Messages({WriteMessage(GoldScoreReport{kSelf, W().profile.GetGold(), W().profile.GetScore()}),
                                "mm     7pp-125 16"}));
}

TEST_F(Withdrawal, TaskQuestionCancelledKeepsTheTask) {
    Hunt();
    Dialogs().QueueButton(DialogButton::Ok);      // the gold
    Dialogs().QueueButton(DialogButton::Cancel);  // the task
    WithdrawFromBattle(game, 0);
    EXPECT_EQ(W().currentTask.GetStatus(), 0);
    EXPECT_EQ(W().enemyList.Count(), 1);
    EXPECT_EQ(Me().state, 5);
}

}  // namespace
}  // namespace lc
