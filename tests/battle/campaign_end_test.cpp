/*
 * Tests the end of a campaign. WinCampaign resets the battle state, window, timer and music,
 * counts the battle, records history, and sends a report that depends on the task type.
 * HandleOpponentGone wins by the opponent's leaving only while a duel is on.
 * ResetGeneralAfterBattle clears a general's battle modifiers. DrawNextEnemy picks the next task
 * enemy that is still above half strength.
 */
#include <algorithm>
#include <set>

#include "battle/campaign_end.h"
#include "battle_client_fixture.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class CampaignEnd : public BattleClient {};

// HP returns to the maximum and each status and modifier goes to 0, while troops and score are
// kept. Index 2 is out of range and changes nothing.
TEST_F(CampaignEnd, GeneralComesBackWithoutBattleModifiers) {
    GameEntity g = RosterGeneral(5);
    g.SetHp(g.GetMaxHp() + 40);
    g.SetTroops(123);
    g.SetParalysis(2);
    g.SetConfusion(3);
    g.SetStun(1);
    g.SetPoison(7);
    g.SetForceChange(-2);
    g.SetStrategyChange(3);
    g.SetMorale(4);
    g.SetSkillRange(2);
    g.SetEngagement(1);
    g.SetScore(6);
    W().ownGenerals.Append(g);
    ResetGeneralAfterBattle(W(), 1);
    ResetGeneralAfterBattle(W(), 2);  // no such general: nothing
    const GameEntity& back = W().ownGenerals[1];
    EXPECT_EQ(back.GetHp(), back.GetMaxHp());
    for (int value : {back.GetParalysis(), back.GetConfusion(), back.GetStun(), back.GetPoison(), back.GetForceChange(),
                      back.GetStrategyChange(), back.GetMorale(), back.GetSkillRange(), back.GetEngagement()})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(back.GetTroops(), 123);
    EXPECT_EQ(back.GetScore(), 6);
}

// The fighter's 3 HP is copied back to ownGenerals[1]. The selection list is cleared and disabled,
// and the input box enabled. State, opponent, battle city and campaign count go to 0, but
// fighterIndex stays. The timer returns to 1000 and the music to huaxia.
TEST_F(CampaignEnd, WithdrawnOpponentLeavesTheBattleWonAndReported) {
    FieldDuel(10, RosterGeneral(20), 1);
    W().ownFighter.SetHp(3);
    Me().battleCityX = 5;
    Me().battleCityY = 3;
    W().profile.SetCampaignBattles(2);
    W().profile.SetCommunityPrestige(1);
    Window().SetEnabled(Control::InputBox, false);
    Window().AddItem(Control::SelectionList, "旧行");
    WinCampaign(game, false);

    EXPECT_EQ(Display(), "对方大败而归，小明赢得了本次战役的胜利！");
    EXPECT_EQ(W().ownGenerals[1].GetHp(), 3) << "the fighter's state goes back to his entry";
    EXPECT_EQ(W().listMode, ListMode::AfterBattle);
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 0);
    EXPECT_FALSE(Window().Enabled(Control::SelectionList));
    EXPECT_TRUE(Window().Enabled(Control::InputBox));
    EXPECT_EQ(Me().state, 0);
    EXPECT_EQ(Me().opponentId, 0);
    EXPECT_EQ(Me().battleCityX * 10 + Me().battleCityY, 0);
    EXPECT_EQ(Me().fighterIndex, 1) << "kept until the next battle";
    EXPECT_EQ(W().profile.GetCampaignBattles(), 0);
    EXPECT_TRUE(W().ownFighter.GetName().empty());
    EXPECT_TRUE(W().enemyFighter.GetName().empty());
    EXPECT_EQ(Me().battles, 1);
    EXPECT_EQ(LastHistory(), "小明取得了对老王战争的胜利！");
    EXPECT_EQ(host.timer.Period(), 1000);
    EXPECT_EQ(Music(), "huaxia");
    EXPECT_EQ(Sent(), Messages({"mm     7dd0"}));
}

// At most three generals laugh, taken in a row that wraps after the last. Each laugh's voice is
// the previous one plus 1, modulo count; with two generals that is 1 then 2, or 2 then 1.
TEST_F(CampaignEnd, UpToThreeGeneralsInARowLaugh) {
    for (int count : {1, 2, 5}) {
        SCOPED_TRACE(count);
        W().ownGenerals.Clear();
        for (int i = 1; i <= count; ++i) {
            GameEntity g = RosterGeneral(i);
            g.SetKindCode(i);  // voice i: the laugh tells who laughed
            W().ownGenerals.Append(g);
        }
        Me().state = 1;
        TakeSounds();
        WinCampaign(game, false);
        std::vector<int> voices;
        for (const std::string& s : TakeSounds())
            if (s.ends_with("_laugh")) voices.push_back(std::stoi(s.substr(1)));
        ASSERT_EQ(voices.size(), static_cast<size_t>(std::min(3, count)));
        for (size_t i = 1; i < voices.size(); ++i) EXPECT_EQ(voices[i], voices[i - 1] % count + 1);
        Sent();
    }
}

// An engagement of 1 makes the general the ring holder. The win raises his score from 2 to 3,
// clears the engagement, puts the caret at the end of the text and plays "offline".
TEST_F(CampaignEnd, OpponentGoneWhileATournamentGeneralHoldsTheRing) {
    FieldDuel(10, RosterGeneral(20), 1);
    W().ownFighter.SetEngagement(1);
    W().ownFighter.SetScore(2);
    HandleOpponentGone(game, "ddoff");
    EXPECT_EQ(Display(), W().ownGenerals[1].GetName() + "不战而胜，成为新的擂主！\r\n很抱歉，对方断线了！");
    EXPECT_EQ(Window().Caret(Control::DisplayBox), static_cast<int>(Display().size()));
    EXPECT_EQ(W().ownGenerals[1].GetScore(), 3);
    EXPECT_EQ(W().ownGenerals[1].GetEngagement(), 0);
    const Sounds sounds = TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "offline"), sounds.end());
    EXPECT_EQ(Sent(), Messages({"mm     7dd0"}));
}

// Outside a duel, state 2 keeps the display, battle count, state and history unchanged. With state
// 1, the malformed "ddoffx" is ignored.
TEST_F(CampaignEnd, OpponentGoneOutsideADuelCountsNothing) {
    Window().SetText(Control::DisplayBox, "地图");
    Me().state = 2;  // behind a truce sign
    const int lines = Me().history.Count();
    HandleOpponentGone(game, "ddoff");
    EXPECT_EQ(Display(), "地图");
    EXPECT_EQ(Me().battles, 0);
    EXPECT_EQ(Me().state, 2);
    EXPECT_EQ(Me().history.Count(), lines);
    Me().state = 1;
    HandleOpponentGone(game, "ddoffx");  // does not read: dropped
    EXPECT_EQ(Me().battles, 0);
}

TEST_F(CampaignEnd, SecondOpponentGoneKeepsTheLastFighter) {
    FieldDuel(10, RosterGeneral(20), 1);
    W().ownFighter.SetHp(7);
    WinCampaign(game, false);
    // After the win the own fighter is empty. The second leave must not copy that empty fighter
    // over ownGenerals[1], so the kept general still has 7 HP, while the battle is still counted.
    Me().state = 1;  // as if a new duel had begun, before any general went out
    HandleOpponentGone(game, "ddoff");  // nobody is in the field
    ASSERT_EQ(W().ownGenerals.Count(), 1);
    EXPECT_EQ(W().ownGenerals[1].GetName(), W().roster[10].GetName());
    EXPECT_EQ(W().ownGenerals[1].GetHp(), 7);
    EXPECT_EQ(Me().battles, 2);
}

// Task type 4 is marked done after the win, and type 5 is not. Type 7 is done only when no beast
// is left in the list; a killed beast sends its own report, ending in task id 17, instead of
// "dd0".
TEST_F(CampaignEnd, TaskBookkeepingAndReportByTaskType) {
    struct Case {
        const char* name;
        int taskType;
        bool enemyLeft;
        int statusAfter;
        const char* report;
    };
    const Case cases[] = {
        {"BanditsBeaten", 4, false, 1, "mm     7dd0"},
        {"EscortNotDoneByABattle", 5, false, 0, "mm     7dd0"},
        {"BeastKilled", 7, false, 1, "mm     7pp 136 17"},
        {"BeastFled", 7, true, 0, "mm     7dd0"},
    };
    W().profile.SetMapX(3);
    W().profile.SetMapY(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().currentTask = GameEntity();
        W().currentTask.SetName("任务");
        W().currentTask.SetKindCode(c.taskType);
        W().currentTask.SetId(17);
        W().enemyList.Clear();
        if (c.enemyLeft) W().enemyList.Append(RosterGeneral(3));
        Me().state = 5;
        Me().fighterIndex = 0;
        WinCampaign(game, false);
        EXPECT_EQ(W().currentTask.GetStatus(), c.statusAfter);
        EXPECT_EQ(Sent(), Messages({c.report}));
    }
}

// A wanted-man task (type 6, skill 11) whose enemy is still listed moves one step in x or in y.
// Cells are coded x * 10 + y: from (4, 3) it reaches 53 or 44, and from (8, 6) it reaches 76 or
// 85. The description and the display name the new cell's city, and the status stays 0.
TEST_F(CampaignEnd, WantedManFleesOneCellTowardTheMiddle) {
    struct Case {
        int x, y;
        std::set<int> next;  // x*10+y: the column or the row moves one step
    };
    const Case cases[] = {{4, 3, {53, 44}}, {5, 4, {44, 53}}, {1, 1, {21, 12}}, {8, 6, {76, 85}}};
    std::set<int> seen;
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(c.x * 10 + c.y);
            W().currentTask = GameEntity();
            W().currentTask.SetName("追捕7级的飞贼");
            W().currentTask.SetKindCode(6);
            W().currentTask.SetMapX(c.x);
            W().currentTask.SetMapY(c.y);
            W().currentTask.InsertSkill(11);
            W().enemyList.Clear();
            W().enemyList.Append(Bandit(11, 7));
            Me().state = 5;
            game.random.Seed(seed);
            WinCampaign(game, false);
            const GameEntity& task = W().currentTask;
            const int cell = task.GetMapX() * 10 + task.GetMapY();
            EXPECT_TRUE(c.next.contains(cell)) << cell;
            seen.insert(cell - (c.x * 10 + c.y));
            const std::string city = W().mapGrid[task.GetMapX()][task.GetMapY()].GetName();
            EXPECT_EQ(task.GetDescription(), "去" + city + "追捕飞贼！");
            EXPECT_EQ(Display(), "对方大败而归，小明赢得了本次战役的胜利！\r\n追捕7级的飞贼逃往" + city + "，继续追击吧！");
            EXPECT_EQ(task.GetStatus(), 0);
            Sent();
        }
    }
    // Across six seeds per start, at least three different step offsets must appear.
    EXPECT_GE(seen.size(), 3u) << "both the column and the row move, each way";
}

// With the enemy list empty the wanted man is caught: status 1, the cell stays 43, and no flight
// line is shown.
TEST_F(CampaignEnd, CaughtWantedManDoesNotFlee) {
    W().currentTask = GameEntity();
    W().currentTask.SetKindCode(6);
    W().currentTask.SetMapX(4);
    W().currentTask.SetMapY(3);
    W().currentTask.InsertSkill(11);
    Me().state = 5;
    WinCampaign(game, false);
    EXPECT_EQ(W().currentTask.GetStatus(), 1);
    EXPECT_EQ(W().currentTask.GetMapX() * 10 + W().currentTask.GetMapY(), 43);
    EXPECT_EQ(Display(), "对方大败而归，小明赢得了本次战役的胜利！");
}

// Enemy 1 is at exactly half HP, and enemy 3 has command * 50 troops, which the test treats as
// exactly half. Both are passed over, so enemy 2 is drawn for every seed. Its weapon and armour
// come from the tables by its first weapon and armour slots, and the last action time is reset.
TEST_F(CampaignEnd, NextEnemyIsOneAboveHalfStrength) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        W().enemyList.Clear();
        for (int kind : {1, 2, 3}) W().enemyList.Append(Bandit(kind, 1));
        W().enemyList[1].SetHp(W().enemyList[1].GetMaxHp() / 2);       // not above half
        W().enemyList[3].SetTroops(W().enemyList[3].GetCommand() * 50);  // not above half
        game.random.Seed(seed);
        TakeSounds();
        DrawNextEnemy(game);
        EXPECT_EQ(Me().opponentGeneral, 2);
        EXPECT_EQ(W().enemyFighter, W().enemyList[2]);
        EXPECT_EQ(W().enemyWeapon, W().weaponTable[W().enemyList[2].GetWeaponAt(1)]);
        EXPECT_EQ(W().enemyArmour, W().armourTable[W().enemyList[2].GetArmourAt(1)]);
        EXPECT_EQ(TakeSounds(), Sounds({"challenge", "p20_shout"}));
        EXPECT_EQ(Me().lastActionTime, W().gameClock);
    }
}

}  // namespace
}  // namespace lc
