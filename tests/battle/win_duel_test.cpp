#include <algorithm>

#include "battle/campaign_end.h"
#include "battle/lose_duel.h"
#include "battle/turn_outcome.h"
#include "battle/turn_sound_staging.h"
#include "battle/win_duel.h"
#include "battle_client_fixture.h"
#include "platform/text.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class WinDuelTest : public BattleClient {};

TEST_F(WinDuelTest, RewardsByOutcomeBattleAndDuel) {
    struct Case {
        const char* name;
        int state;
        int outcome;  // -1 killed, 0 fled, 1 captured (times the enemy's id)
        int level;
        int rounds;
        int hpLost;
        int score, gold;
        const char* sound;
    };
    const Case cases[] = {
        {"KilledInTaskBattle", 5, -1, 4, 2, 0, 32, 32, "win1"},
        {"KilledInPlayerDuel", 1, -1, 4, 2, 0, 100, 112, "win1"},
        {"FledEarly", 1, 0, 2, 4, 30, 0, 0, "escok"},
        {"FledHard", 1, 0, 2, 5, 10, 50, 70, "escok"},
        {"FledNotQuiteHard", 1, 0, 2, 5, 9, 10, 10, "escok"},
        {"CapturedEarly", 1, 1, 3, 4, 30, 0, 0, "win2"},
        {"CapturedHard", 1, 1, 3, 7, 10, 68, 130, "win2"},
        {"CapturedEasy", 1, 1, 3, 7, 0, 18, 30, "win2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().enemyList.Clear();
        W().enemyList.Append(Bandit(1, 1));
        W().enemyList.Append(Bandit(2, 1));
        const GameEntity enemy = Enemy(c.level);
        FieldDuel(10, enemy, c.state);
        if (c.state == 5) W().enemyFighter.SetHp(0);
        W().profile.SetBattleRound(c.rounds);
        W().ownFighter.SetHp(W().ownFighter.GetHp() - c.hpLost);
        W().profile.SetGold(1000);
        W().profile.SetScore(500);
        Me().wins = 0;
        TakeSounds();
        WinDuel(game, c.outcome * enemy.GetId());

        EXPECT_EQ(W().profile.GetScore(), 500 + c.score);
        EXPECT_EQ(W().profile.GetGold(), 1000 + c.gold);
        EXPECT_EQ(Me().wins, 1);
        EXPECT_EQ(W().ownGenerals[1].GetMerit(), c.score);
        EXPECT_TRUE(Played(c.sound));
        EXPECT_TRUE(Display().ends_with("\r\n小明获得了" + Dec(c.score) + "分，赏黄金" + Dec(c.gold) + "两！"));
        EXPECT_EQ(LastHistory(), W().ownGenerals[1].GetName() + "战胜" + enemy.GetName() + "！");
        const Messages sent = Sent();
        ASSERT_FALSE(sent.empty());
        const GameEntity& back = W().ownGenerals[1];
        EXPECT_EQ(sent[0], "mm     7bb" + Fixed(10, 3) + Fixed(back.GetHp(), 3) + Fixed(back.GetTroops(), 5) +
                               Fixed(1000 + c.gold, 8) + Fixed(500 + c.score, 8) + " 0");
        EXPECT_EQ(W().ownGenerals.Count(), c.outcome > 0 ? 2 : 1);
    }
}

TEST_F(WinDuelTest, KillNarrationNamesTheOwnGeneralOnlyForAnAttack) {
    for (int category : {1, 2}) {
        FieldDuel(10, Enemy(4), 1);
        W().ownAction.SetCategory(category);
        SettleTurn();
        W().ownAction = W().blankEntity.Clone();  // the next turn may be open when the fall is known
        const std::string own = W().ownFighter.GetName();
        const std::string enemy = W().enemyFighter.GetName();
        WinDuel(game, -20);
        const std::string how = category == 1 ? "被" + own + "斩于马下。" : std::string("死于阵前。");
        EXPECT_TRUE(Display().starts_with("敌军大败！\r\n" + enemy + how + "我军凯旋而归！")) << Display();
        EXPECT_EQ(W().listMode, ListMode::Generals) << "the generals are listed for the next duel";
        EXPECT_EQ(Music(), "battle");
        EXPECT_EQ(Me().opponentGeneral, 0);
        EXPECT_EQ(Me().fighterIndex, 0);
        EXPECT_EQ(Me().state, 1) << "the campaign goes on";
        Sent();
    }
}

TEST_F(WinDuelTest, CapturedCompanionJoinsExhaustedWithoutHeading) {
    GameEntity enemy = Enemy(3);
    enemy.SetCompanion(10);
    FieldDuel(10, enemy, 1);
    W().ownFighter.SetHp(-5);
    WinDuel(game, 20);
    const std::string own = W().ownGenerals[1].GetName();
    EXPECT_TRUE(Display().starts_with(enemy.GetName() + "对" + own + "本就顾念旧情")) << Display();
    EXPECT_EQ(W().ownGenerals[1].GetHp(), 1) << "raised to 1";
    const GameEntity& captive = W().ownGenerals[2];
    EXPECT_EQ(captive.GetId(), 20);
    EXPECT_EQ(captive.GetHp(), 1);
    EXPECT_EQ(captive.GetTroops(), 0);
    EXPECT_EQ(captive.GetMapX() * 10 + captive.GetMapY(), 0);
    Sent();
}

TEST_F(WinDuelTest, TournamentWinEndsTheFightAtOnce) {
    FieldDuel(10, Enemy(5), 1);
    W().ownFighter.SetEngagement(1);
    W().ownFighter.SetScore(4);
    Me().battleCityX = 2;
    WinDuel(game, -20);
    const std::string own = W().ownGenerals[1].GetName();
    EXPECT_EQ(Me().history[Me().history.Count() - 1], own + "比武完胜" + W().roster[20].GetName() + "。");
    EXPECT_EQ(LastHistory(), own + "战胜" + W().roster[20].GetName() + "！");
    EXPECT_TRUE(Display().ends_with("获得了0分，赏黄金0两！"));
    EXPECT_EQ(W().ownGenerals[1].GetScore(), 5);
    EXPECT_EQ(W().ownGenerals[1].GetEngagement(), 0);
    EXPECT_EQ(Me().state, 0);
    EXPECT_EQ(Me().opponentId, 0);
    EXPECT_EQ(Me().battleCityX, 0);
    EXPECT_EQ(Me().battles, 0);
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 0);
    EXPECT_FALSE(Window().Enabled(Control::SelectionList));
    EXPECT_TRUE(Played("win3"));
    EXPECT_EQ(Music(), "huaxia");
    EXPECT_EQ(Sent().size(), 1u) << "the duel's report only";
}

TEST_F(WinDuelTest, BanditsFallOneAfterAnotherUntilTheTaskIsDone) {
    W().currentTask.SetName("3名作乱的贼寇");
    W().currentTask.SetKindCode(4);
    W().currentTask.SetSoundName("police");
    W().enemyList.Clear();
    for (int kind : {1, 2, 3}) W().enemyList.Append(Bandit(kind, 2));
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        const int position = Me().opponentGeneral > 0 ? Me().opponentGeneral : 1;
        GameEntity enemy = W().enemyList[position].Clone();
        W().enemyFighter = enemy;
        FieldDuel(10, enemy, 5);
        Me().opponentGeneral = position;
        W().enemyFighter.SetHp(0);
        WinDuel(game, -W().enemyFighter.GetId());
        EXPECT_EQ(W().enemyList.Count(), left);
        if (left > 0) {
            EXPECT_GE(Me().opponentGeneral, 1) << "the next bandit comes forward";
            EXPECT_EQ(W().enemyFighter, W().enemyList[Me().opponentGeneral]);
            EXPECT_EQ(Music(), "police");
            EXPECT_EQ(Me().state, 5);
            EXPECT_EQ(Sent().size(), 1u);
        } else {
            EXPECT_EQ(W().currentTask.GetStatus(), 1);
            EXPECT_EQ(Me().state, 0);
            EXPECT_EQ(Sent().size(), 2u) << "the duel's report and the stance";
        }
    }
}

// While the fight goes on, the list that waits for the next general has the focus, so that the
// player hears it at once; the narration stays in the display box. A fight won ends on its text.
TEST_F(WinDuelTest, TheListForTheNextGeneralTakesTheFocusWhileTheFightGoesOn) {
    struct Case {
        const char* name;
        int state;
        int banditsLeft;
        Control focus;
    };
    const Case cases[] = {
        {"PlayerDuel", 1, 0, Control::SelectionList},
        {"TaskBattleGoesOn", 5, 1, Control::SelectionList},
        {"TaskBattleWon", 5, 0, Control::DisplayBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().currentTask.SetKindCode(4);
        W().enemyList.Clear();
        W().enemyList.Append(Bandit(1, 2));
        for (int i = 0; i < c.banditsLeft; ++i) W().enemyList.Append(Bandit(2, 2));
        GameEntity enemy = W().enemyList[1].Clone();
        FieldDuel(10, enemy, c.state);
        Me().opponentGeneral = 1;
        W().enemyFighter.SetHp(0);
        Window().SetFocus(Control::SelectionList);
        WinDuel(game, -enemy.GetId());
        EXPECT_EQ(Window().Focus(), c.focus);
        if (c.focus == Control::SelectionList) {
            EXPECT_NE(Window().ItemText(Control::SelectionList, 0).find("按回车键出战！"), std::string::npos);
            EXPECT_EQ(Window().Current(Control::SelectionList), 0);
            EXPECT_TRUE(Display().starts_with("敌军大败！"));
        }
        Sent();
    }
}

TEST_F(WinDuelTest, FledWantedManKeepsHisStrengthAndRunsOn) {
    W().currentTask.SetName("追捕飞贼");
    W().currentTask.SetKindCode(6);
    W().currentTask.SetMapX(4);
    W().currentTask.SetMapY(4);
    W().currentTask.InsertSkill(11);
    W().enemyList.Clear();
    W().enemyList.Append(Bandit(11, 7));
    FieldDuel(10, W().enemyList[1], 5);
    W().enemyFighter.SetHp(33);
    W().enemyFighter.SetTroops(444);
    WinDuel(game, 0);
    ASSERT_EQ(W().enemyList.Count(), 1);
    EXPECT_EQ(W().enemyList[1].GetHp(), 33);
    EXPECT_EQ(W().enemyList[1].GetTroops(), 444);
    EXPECT_EQ(Me().state, 0) << "the campaign ends; the fugitive moves on";
    EXPECT_NE(W().currentTask.GetMapX() * 10 + W().currentTask.GetMapY(), 44);
}

TEST_F(WinDuelTest, NothingHappensWithoutADuel) {
    FieldDuel(10, Enemy(4), 1);
    Me().opponentGeneral = 0;
    WinDuel(game, -20);
    EXPECT_EQ(Me().wins, 0);
    EXPECT_EQ(W().listMode, ListMode::TurnRunning);
    EXPECT_TRUE(Sent().empty());
}

// The opponent's general fell in the turn that also took the own general off the field: neither
// wins the duel, whether the own fall is told only or already reported; a general who
// surrendered joins all the same.
TEST_F(WinDuelTest, TheOpponentsFallIsNoWinWhenTheTurnAlsoTookTheOwnGeneral) {
    struct Case {
        const char* what;
        bool reported;
        const char* fallen;
        int generals;
    } cases[] = {
        {"told, killed", false, "kk     9hh-20", 1},
        {"reported, killed", true, "kk     9hh-20", 1},
        {"told, surrendered", false, "kk     9hh20", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldDuel(10, Enemy(4), 1);
        W().ownFighter.SetHp(0);
        W().ownFighter.SetLoyalty(200);
        SettleTurn();
        if (c.reported) W().turnOutcome.reported = true;
        HandleGeneralFallen(game, c.fallen);
        EXPECT_EQ(Me().wins, 0);
        EXPECT_EQ(W().listMode, ListMode::TurnRunning);
        EXPECT_EQ(W().ownGenerals.Count(), c.generals);
        Sent();
    }
}

// The opponent's report of his general's fall comes while this client still tells the turn: the
// duel is won when the staging has told it, and the own general, who has nothing left to flee,
// gets away from no one. When the opponent gives the battle up meanwhile, the duel is won first.
TEST_F(WinDuelTest, TheOpponentsFallThatComesWhileTheTurnIsToldIsWonAtItsEnd) {
    for (const bool givesUp : {false, true}) {
        SCOPED_TRACE(givesUp ? "he gives up" : "the turn is told");
        FieldDuel(10, Enemy(4), 1);
        W().ownGenerals.Append(RosterGeneral(11));
        W().ownFighter.SetSpeed(201);
        Me().wins = 0;
        Me().escapes = 0;
        SettleTurn();
        StageTurnSounds(game, 40);
        HandleGeneralFallen(game, "kk     9hh-20");
        EXPECT_EQ(Me().wins, 0);
        EXPECT_EQ(W().listMode, ListMode::TurnRunning);
        AttemptFlight(game);
        if (givesUp) {
            HandleBattleWithdrawal(game, "kk     9ii500");
            EXPECT_EQ(Me().state, 0);
        } else {
            StageTurnSounds(game, kLastStagingStep);
            EXPECT_EQ(W().listMode, ListMode::Generals);
        }
        EXPECT_EQ(Me().wins, 1);
        EXPECT_EQ(Me().escapes, 0);
        Sent();
    }
}

// The own general got away in the turn in which the opponent's general was taken alive, and his
// defeat has been told when the opponent's report comes: the captive joins then, with the words
// of his capture, and the list that waits for the next general shows him. Only that report of
// that opponent brings him, once.
TEST_F(WinDuelTest, ACaptiveReportedAfterTheOwnDefeatJoinsThen) {
    struct Case {
        const char* what;
        const char* fallen;
        bool joins;
    } cases[] = {
        {"taken alive", "kk     9hh20", true},
        {"killed", "kk     9hh-20", false},
        {"another general", "kk     9hh21", false},
        {"another player", "kk     8hh20", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldDuel(10, Enemy(4), 1);
        W().ownFighter.SetSpeed(201);
        SettleTurn();
        AttemptFlight(game);
        StageTurnSounds(game, kLastStagingStep);
        HandleFallenConfirmation(game, "ddbb0");
        ASSERT_EQ(W().listMode, ListMode::Generals);
        const std::string captive = W().roster[20].GetName();
        HandleGeneralFallen(game, c.fallen);
        EXPECT_EQ(W().ownGenerals.Count(), c.joins ? 2 : 1);
        EXPECT_EQ(Display().find(captive + "不敌" + W().roster[10].GetName() + "，落马被擒") != std::string::npos, c.joins)
            << Display();
        EXPECT_EQ(Window().ItemCount(Control::SelectionList), c.joins ? 3 : 2);
        // Then his report as it should be: the captive joins once.
        HandleGeneralFallen(game, "kk     9hh20");
        EXPECT_EQ(W().ownGenerals.Count(), 2);
        Sent();
    }
}

TEST_F(WinDuelTest, OnlyTheOpponentsFallIsTakenDuringATurn) {
    FieldDuel(10, Enemy(4), 1);
    HandleGeneralFallen(game, "kk     8hh-20");  // another player
    EXPECT_EQ(Me().wins, 0);
    W().listMode = ListMode::Generals;
    HandleGeneralFallen(game, "kk     9hh-20");  // no turn under way
    EXPECT_EQ(Me().wins, 0);
    W().listMode = ListMode::BattleActions;
    HandleGeneralFallen(game, "kk     9hh-20");
    EXPECT_EQ(Me().wins, 1);
}

}  // namespace
}  // namespace lc
