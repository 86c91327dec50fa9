#include <algorithm>

#include "battle/campaign_end.h"
#include "battle/lose_duel.h"
#include "battle/turn_begin.h"
#include "battle/turn_sound_staging.h"
#include "battle_client_fixture.h"
#include "platform/text.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class LoseDuelTest : public BattleClient {
protected:
    // A second own general, garrisoned at the cell given (0, 0 none).
    void AddGeneral(int id, int x, int y) {
        GameEntity g = RosterGeneral(id);
        g.SetMapX(x);
        g.SetMapY(y);
        W().ownGenerals.Append(g);
    }
};

TEST_F(LoseDuelTest, ScoreAndGoldByOutcome) {
    struct Case {
        const char* name;
        int state;
        int outcome;  // 1 surrender, -1 death, 0 retreat
        int level;
        int rounds;
        int hpLost;
        int score, gold;
        const char* goldText;
    };
    const Case cases[] = {
        {"Surrender", 1, 1, 7, 9, 50, 0, 0, ""},
        {"Death", 1, -1, 7, 2, 50, 17, 0, ""},
        {"HardRetreatInPlayerDuel", 1, 0, 3, 6, 20, 26, 13, "赏黄金13两。"},
        {"NotHardEnough", 1, 0, 3, 6, 19, 0, 0, ""},
        {"TooShort", 1, 0, 3, 4, 40, 0, 0, ""},
        {"HardRetreatInTaskBattle", 5, 0, 3, 6, 20, 6, 3, "赏黄金3两。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().enemyList.Clear();
        FieldDuel(10, Enemy(c.level), c.state);
        AddGeneral(11, 0, 0);
        W().profile.SetBattleRound(c.rounds);
        W().ownFighter.SetHp(W().ownFighter.GetHp() - c.hpLost);
        W().profile.SetGold(1000);
        W().profile.SetScore(500);
        LoseDuel(game, c.outcome * 10);
        EXPECT_EQ(W().profile.GetScore(), 500 + c.score);
        EXPECT_EQ(W().profile.GetGold(), 1000 + c.gold);
        EXPECT_TRUE(Display().ends_with("小明获得了" + Dec(c.score) + "分，" + c.goldText)) << Display();
        EXPECT_EQ(W().ownGenerals.Count(), c.outcome == 0 ? 2 : 1) << "a surrendered or killed general is gone";
        Sent();
    }
}

TEST_F(LoseDuelTest, CarriedOffLordCostsAllTheGold) {
    FieldDuel(1, Enemy(5), 1);
    W().ownFighter.SetCategory(1);
    W().ownFighter.SetHp(0);
    W().ownFighter.SetMapX(3);
    W().ownFighter.SetMapY(2);
    W().profile.SetGold(2345);
    LoseDuel(game, 0);
    const GameEntity& lord = W().ownGenerals[1];
    EXPECT_EQ(lord.GetHp(), 1);
    EXPECT_EQ(lord.GetTroops(), 0);
    EXPECT_EQ(lord.GetMapX() * 10 + lord.GetMapY(), 0);
    EXPECT_EQ(W().profile.GetGold(), 0);
    EXPECT_TRUE(Display().ends_with("损失黄金100000两。"));
    EXPECT_TRUE(Played("escape"));
    EXPECT_EQ(Me().escapes, 1);
    Sent();
}

TEST_F(LoseDuelTest, RetreatingGeneralKeepsHisHpOfZero) {
    FieldDuel(10, Enemy(5), 1);
    W().ownFighter.SetHp(0);
    LoseDuel(game, 0);
    EXPECT_EQ(W().ownGenerals[1].GetHp(), 0);
    EXPECT_EQ(LastHistory(), W().ownGenerals[1].GetName() + "被" + W().roster[20].GetName() + "击退！");
    Sent();
}

TEST_F(LoseDuelTest, CityFallsWithItsLastDefender) {
    struct Case {
        const char* name;
        int outcome;
        bool otherDefender;
        int ownerAfter;
        const char* cityField;
    };
    const Case cases[] = {
        {"SurrenderLosesTheCity", 10, false, 0, "13"},
        {"DeathLosesTheCity", -10, false, 0, "13"},
        {"AnotherDefenderHolds", 10, true, 7, " 0"},
        {"RetreatNeverLosesIt", 0, false, 7, " 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldDuel(10, Enemy(5), 1);
        W().ownGenerals[1].SetMapX(1);
        W().ownGenerals[1].SetMapY(3);
        AddGeneral(11, c.otherDefender ? 1 : 2, 3);
        Me().battleCityX = 1;
        Me().battleCityY = 3;
        W().mapGrid[1][3].SetOwner(7);
        LoseDuel(game, c.outcome);
        EXPECT_EQ(W().mapGrid[1][3].GetOwner(), c.ownerAfter);
        const Messages sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].starts_with("mm     7bb 10"));
        EXPECT_TRUE(sent[0].ends_with(c.cityField)) << sent[0];
    }
}

TEST_F(LoseDuelTest, TournamentBoutLostKeepsTheGeneral) {
    FieldDuel(10, Enemy(5), 1);
    W().ownFighter.SetEngagement(1);
    W().ownFighter.SetScore(3);
    W().ownFighter.SetHp(-4);
    LoseDuel(game, -10);
    ASSERT_EQ(W().ownGenerals.Count(), 1);
    EXPECT_EQ(W().ownGenerals[1].GetScore(), 0);
    EXPECT_EQ(W().ownGenerals[1].GetHp(), 1);
    EXPECT_EQ(Me().losses, 0);
    EXPECT_EQ(Me().state, 0);
    EXPECT_EQ(LastHistory(), W().ownGenerals[1].GetName() + "比武不敌" + W().roster[20].GetName() + "。");
    EXPECT_TRUE(Played("lose"));
    EXPECT_FALSE(Window().Enabled(Control::SelectionList));
    Sent();
}

TEST_F(LoseDuelTest, LastGeneralSurrendersAndTheGameIsOver) {
    FieldDuel(10, Enemy(5), 1);
    host.timer.SetPeriod(80);
    LoseDuel(game, 10);
    EXPECT_TRUE(W().ownGenerals.Empty());
    EXPECT_EQ(Sent(), Messages({"pp     7     9"}));
    EXPECT_EQ(Music(), "gameover");
    EXPECT_EQ(host.timer.Period(), 0);
    EXPECT_FALSE(Window().MenuEnabled("查看(&V)"));
    EXPECT_TRUE(Display().ends_with("非常不幸，你已经是孤家寡人了！游戏失败，连线已终止，您可以提交本次游戏的战果到声弈网，如想卷土重来，请你重新打开游戏程序再重整旗鼓吧。"));
    EXPECT_EQ(Window().Focus(), Control::DisplayBox) << "no list waits for a general";
    EXPECT_EQ(Me().surrenders, 1);
    EXPECT_EQ(Me().state, -1) << "the end of the game is reported once";
}

TEST_F(LoseDuelTest, WantedManRecoversBeforeTheNextGeneral) {
    W().currentTask.SetName("追捕飞贼");
    W().currentTask.SetKindCode(6);
    W().currentTask.SetSoundName("police");
    W().enemyList.Clear();
    W().enemyList.Append(Bandit(11, 7));
    W().enemyList[1].SetHp(5);
    W().enemyList[1].SetTroops(10);
    FieldDuel(10, W().enemyList[1], 5);
    AddGeneral(11, 0, 0);
    LoseDuel(game, -10);
    const GameEntity& fugitive = W().enemyList[1];
    EXPECT_EQ(fugitive.GetHp(), fugitive.GetMaxHp());
    EXPECT_EQ(fugitive.GetTroops(), fugitive.GetCommand() * 100);
    EXPECT_EQ(W().enemyFighter, fugitive) << "he comes forward again at full strength";
    EXPECT_TRUE(Display().ends_with("\r\n" + fugitive.GetName() + "恢复了体力和兵力！"));
    EXPECT_EQ(Window().Focus(), Control::SelectionList) << "the list waits for the next general";
    EXPECT_EQ(Me().state, 5);
    Sent();
}

// A confirmation answers the own report of a fall, and only that.
TEST_F(LoseDuelTest, AConfirmedFallCountsOnlyAfterTheOwnReport) {
    HandleFallenConfirmation(game, "ddbb-10");
    EXPECT_EQ(W().listMode, 0);
    EXPECT_TRUE(Sent().empty());
    FieldDuel(10, Enemy(5), 1);
    AddGeneral(11, 0, 0);
    HandleFallenConfirmation(game, "ddbb-10");  // nothing was reported
    EXPECT_EQ(Me().losses, 0);
    EXPECT_EQ(W().listMode, ListMode::TurnRunning);
    W().ownFighter.SetHp(0);
    W().ownFighter.SetLoyalty(200);  // not taken alive
    SettleTurn();
    HandleFallenConfirmation(game, "ddbb-10");  // the fall is settled, not reported yet
    EXPECT_EQ(Me().losses, 0);
    StageTurnSounds(game, kLastStagingStep);  // the turn is told: the fall goes out, with what it costs
    const Messages sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], WriteMessage(GeneralFallen{kSelf, kPeer, -10}));
    EXPECT_EQ(MessageKey(sent[1]), DuelResultReport::kKey);
    EXPECT_EQ(Me().losses, 0);
    HandleFallenConfirmation(game, "ddbb-10");
    EXPECT_EQ(Me().losses, 1);
    HandleFallenConfirmation(game, "ddbb-10");  // a second answer to the one report
    EXPECT_EQ(Me().losses, 1);
}

// The server's answer to a fall reported as soon as the turn was settled comes while the turn is
// still told: the defeat is told at the staging's end, as the turn's blows are.
TEST_F(LoseDuelTest, AnAnswerThatComesWhileTheTurnIsToldWaitsForItsEnd) {
    FieldDuel(10, Enemy(5), 1);
    AddGeneral(11, 0, 0);
    W().ownFighter.SetHp(0);
    W().ownFighter.SetStatus(2);
    W().ownFighter.SetLoyalty(200);  // not taken alive
    SettleTurn();
    ReportSettledOutcome(game);
    const Messages atOnce = Sent();
    ASSERT_FALSE(atOnce.empty());
    EXPECT_EQ(atOnce[0], WriteMessage(GeneralFallen{kSelf, kPeer, -10}));
    StageTurnSounds(game, 40);
    HandleFallenConfirmation(game, "ddbb-10");
    EXPECT_EQ(Me().losses, 0);
    EXPECT_EQ(W().listMode, ListMode::TurnRunning);
    StageTurnSounds(game, kLastStagingStep);
    EXPECT_EQ(Me().losses, 1);
    EXPECT_EQ(W().listMode, ListMode::Generals);
    EXPECT_EQ(W().ownGenerals.Count(), 1);
    EXPECT_FALSE(Sent().empty()) << "the defeat is reported";
}

// The opponent left, or gave the battle up, as the last turn took the own general off the field:
// whether his fall had gone to the server or not, it stands as the turn settled it, and goes to
// the server if it had not. Then the campaign ends as won, unless that was the last general and
// the game is over.
TEST_F(LoseDuelTest, ASettledFallStandsWhenTheOpponentEndsTheBattle) {
    struct Case {
        const char* what;
        bool anotherGeneral;
        bool reported;
        const char* end;
    } cases[] = {
        {"reported, another general left, opponent gone", true, true, "ddoff"},
        {"reported, the last general, opponent gone", false, true, "ddoff"},
        {"told only, another general left, opponent gone", true, false, "ddoff"},
        {"told only, another general left, opponent gave up", true, false, "kk     9ii500"},
        {"reported, another general left, opponent gave up", true, true, "kk     9ii500"},
        {"told only, the last general, opponent gave up", false, false, "kk     9ii500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldDuel(10, Enemy(5), 1);
        if (c.anotherGeneral) AddGeneral(11, 0, 0);
        host.timer.SetPeriod(80);
        W().ownFighter.SetHp(0);
        W().ownFighter.SetLoyalty(200);  // not taken alive
        SettleTurn();
        if (c.reported) ReportOwnFall(game);
        Sent();
        const int losses = Me().losses, battles = Me().battles;
        const bool gone = std::string_view(c.end) == "ddoff";
        if (gone)
            HandleOpponentGone(game, c.end);
        else
            HandleBattleWithdrawal(game, c.end);
        EXPECT_EQ(Me().losses, losses + 1);
        EXPECT_EQ(W().ownGenerals.Count(), c.anotherGeneral ? 1 : 0);
        EXPECT_EQ(Me().battles, battles + (c.anotherGeneral ? 1 : 0));
        EXPECT_EQ(Me().state, c.anotherGeneral ? 0 : -1) << "the end of the game is reported once";
        EXPECT_EQ(host.timer.Period(), c.anotherGeneral ? 1000 : 0);
        const std::string won = gone ? "很抱歉，对方断线了！" : "对方大败而归";
        EXPECT_EQ(Display().find(won) != std::string::npos, c.anotherGeneral) << Display();
        Messages sent = Sent();
        if (!c.reported) {
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.front(), WriteMessage(GeneralFallen{kSelf, kPeer, -10}));
            sent.erase(sent.begin());
        }
        ASSERT_EQ(sent.size(), c.anotherGeneral ? 2u : 1u);
        EXPECT_EQ(MessageKey(sent[0]), c.anotherGeneral ? DuelResultReport::kKey : GameOverReport::kKey);
        if (c.anotherGeneral) {
            EXPECT_EQ(MessageKey(sent[1]), StanceReport::kKey);
        }
        HandleFallenConfirmation(game, "ddbb-10");  // the server's answer, too late: nothing more
        EXPECT_EQ(Me().losses, losses + 1);
    }
}

}  // namespace
}  // namespace lc
