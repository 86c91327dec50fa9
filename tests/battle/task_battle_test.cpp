#include <set>

#include "battle/task_battle.h"
#include "battle_client_fixture.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class TaskBattle : public BattleClient {
protected:
    void SetUp() override {
        BattleClient::SetUp();
        W().ownGenerals.Append(RosterGeneral(10));
        W().ownGenerals.Append(RosterGeneral(11));
    }
    void TakeTask(int type, const std::string& name, const std::string& music) {
        W().currentTask = GameEntity();
        W().currentTask.SetKindCode(type);
        W().currentTask.SetName(name);
        W().currentTask.SetSoundName(music);
    }
};

TEST_F(TaskBattle, SuppressionPutsUpItsBanditsAtTheirLevels) {
    TakeTask(4, "3名作乱的贼寇", "police");
    const int kinds[] = {3, 7, 9};
    const int levels[] = {1, 4, 5};
    for (int i = 0; i < 3; ++i) {
        W().currentTask.InsertSkill(kinds[i]);
        W().currentTask.InsertWeapon(levels[i]);
    }
    GameEntity item = W().itemTable[4].Clone();
    item.SetLevel(3);
    item.SetTroops(0);
    W().ownItems.Append(item);
    Window().SetEnabled(Control::InputBox, true);
    StartTaskBattle(game);

    ASSERT_EQ(W().enemyList.Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        const GameEntity& kind = W().banditKindTable[kinds[i - 1]];
        const GameEntity& enemy = W().enemyList[i];
        const int level = levels[i - 1];
        EXPECT_EQ(enemy.GetId(), kind.GetId());
        EXPECT_EQ(enemy.GetLevel(), level);
        EXPECT_EQ(enemy.GetMaxHp(), kind.GetMaxHp() + 6 * level);
        EXPECT_EQ(enemy.GetHp(), enemy.GetMaxHp());
        EXPECT_EQ(enemy.GetTroops(), (kind.GetCommand() + 5 * level) * 100);
        EXPECT_GT(enemy.GetWeaponAt(1), kind.GetWeaponAt(1) + 9) << "stronger weapons with the level";
    }
    EXPECT_EQ(Me().state, 5);
    EXPECT_EQ(Me().opponentId, -1);
    EXPECT_EQ(Me().opponentName, "3名作乱的贼寇");
    EXPECT_EQ(Display(), "开始战斗！");
    EXPECT_EQ(Music(), "police");
    EXPECT_FALSE(Window().Enabled(Control::InputBox));
    EXPECT_EQ(W().ownItems[1].GetTroops(), 3) << "the item's uses are back";
    EXPECT_EQ(Sent(), Messages({"mm     7dd5"}));
    // All start at full strength: the first draw stands.
    ASSERT_TRUE(W().enemyList.Contains(Me().opponentGeneral));
    EXPECT_EQ(W().enemyFighter, W().enemyList[Me().opponentGeneral]);
    EXPECT_EQ(W().enemyWeapon, W().weaponTable[W().enemyFighter.GetWeaponAt(1)]);
    const Sounds sounds = TakeSounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "challenge");
    EXPECT_EQ(sounds[1], "p" + std::to_string(W().enemyFighter.GetKindCode()) + "_shout");
    EXPECT_EQ(host.timer.Period(), 1000);
    EXPECT_EQ(W().listMode, ListMode::Generals);
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 3) << "header and the two generals";
}

TEST_F(TaskBattle, EscortRobbersComeInOneToThreeAtTheScoresLevels) {
    struct Case {
        int score;
        int topLevel;
    };
    for (const Case& c : {Case{0, 1}, Case{399, 1}, Case{1600, 5}, Case{2400, 5}}) {
        std::set<int> counts;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(c.score);
            TakeTask(5, "押镖", "preserve");
            W().profile.SetScore(c.score);
            game.random.Seed(seed);
            StartTaskBattle(game);
            counts.insert(W().enemyList.Count());
            EXPECT_GE(W().enemyList.Count(), 1);
            EXPECT_LE(W().enemyList.Count(), 3);
            for (const GameEntity& robber : W().enemyList) {
                EXPECT_GE(robber.GetId(), 1);
                EXPECT_LE(robber.GetId(), 10);
                EXPECT_GE(robber.GetLevel(), 1);
                EXPECT_LE(robber.GetLevel(), c.topLevel);
            }
            EXPECT_EQ(Display(), "一群强匪前来劫镖！开始战斗！");
            EXPECT_EQ(Music(), "preserve");
            Sent();
        }
        EXPECT_EQ(counts.size(), 3u) << "one, two and three robbers all come";
    }
}

TEST_F(TaskBattle, FailedReportPutsNoEnemyForward) {
    TakeTask(6, "追捕飞贼", "police");
    W().currentTask.InsertSkill(11);
    W().currentTask.InsertWeapon(7);
    host.client->Close();
    StartTaskBattle(game);
    EXPECT_EQ(W().enemyList.Count(), 1);
    EXPECT_EQ(Me().state, 5);
    EXPECT_TRUE(W().enemyFighter.GetName().empty());
    EXPECT_EQ(W().listMode, ListMode::Idle);
    EXPECT_EQ(Music(), "police");
}

TEST_F(TaskBattle, TaskWithoutValidTargetsBringsNoBattle) {
    TakeTask(4, "坏任务", "police");
    W().currentTask.InsertSkill(99);
    W().currentTask.InsertWeapon(1);
    StartTaskBattle(game);
    EXPECT_EQ(Me().state, 0);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace lc
