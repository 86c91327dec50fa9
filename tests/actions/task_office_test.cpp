// The tasks office: the menu, the order of a row's tests, the tasks drawn, finishing and failing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/random.h"
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

// Each test here starts from prestige 100 and score 40, on top of the base fixture's 500 gold at
// (1, 3). The helpers open the office, plant a held task and build the expected fee report.
class TaskOffice : public WorldActions {
protected:
    void SetUp() override {
        WorldActions::SetUp();
        W().profile.SetCommunityPrestige(100);
        W().profile.SetScore(40);
    }
    // Drops the sounds that opening the menu plays, so a later sound check sees only what the
    // chosen row played.
    void Open() {
        OnMenuTasks(*game);
        TakeSounds();
    }
    // Starts from a fresh blank clone so no field of an earlier task carries over. Price 120 and
    // score 60 are the reward that FinishingPaysAndFailingCloses expects: 500 + 120 = 620 gold and
    // 40 + 60 = 100 score.
    void HoldTask(int type, int status) {
        W().currentTask = W().blankEntity.Clone();
        W().currentTask.SetKindCode(type);
        W().currentTask.SetName("运镖");
        W().currentTask.SetStatus(status);
        W().currentTask.SetPrice(120);
        W().currentTask.SetScore(60);
    }
    // Pads the player id to 6 columns and gold and score to 8 columns each. This is the report
    // expected after a fee is paid. Its 26 characters fit the 64-byte buffer.
    std::string GoldScore(int gold, int score) {
        char text[64];
        std::snprintf(text, sizeof text, "mm%6dkk%8d%8d", kPlayer, gold, score);
        return text;
    }
};

// Three gates are checked in turn. A nonzero player state (5 here) and zero prestige each play
// "ban" and leave the list mode as it was. Only the third gate, prestige 1, lists the seven rows.
TEST_F(TaskOffice, MenuOpensOnlyOutOfBattleWithPrestige) {
    W().localPlayer.state = 5;
    W().listMode = ListMode::Generals;
    OnMenuTasks(*game);
    EXPECT_EQ(TakeSounds(), Texts{"ban"});
    EXPECT_EQ(W().listMode, ListMode::Generals);

    W().localPlayer.state = 0;
    W().profile.SetCommunityPrestige(0);
    OnMenuTasks(*game);
    EXPECT_EQ(TakeSounds(), Texts{"ban"});
    EXPECT_EQ(Display(), "你还没有领取声弈威望，如果你是声弈会员，你可以按CTRL+R获取声弈威望和声弈币！");
    EXPECT_EQ(W().listMode, ListMode::Generals);

    W().profile.SetCommunityPrestige(1);
    OnMenuTasks(*game);
    const Texts expected = {"以下是列城烽烟任务，你目前有1点声弈威望，请按光标键选择一项，按回车进入获取。",
                            "1. 铁匠铺（10点声弈威望）", "2. 成衣铺（20点声弈威望）", "3. 古玩铺（50点声弈威望）",
                            "4. 县衙（10点声弈威望，20黄金）", "5. 镖局（30点声弈威望，30黄金）",
                            "6. 府衙（60点声弈威望，50黄金）", "7. 狩猎区（80点声弈威望，60黄金）"};
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(W().listMode, ListMode::TaskOffice);
    // Focus goes to the selection list and the move list is disabled, so arrows and Enter act only
    // on the office rows.
    EXPECT_EQ(Window().Focus(), Control::SelectionList);
    EXPECT_FALSE(Window().Enabled(Control::MoveList));
    // Prestige 1 opens the office, but no task.
    Choose(4);
    EXPECT_EQ(TakeSounds(), Texts{"ban"});
    EXPECT_EQ(Display(), "你的威望不够，无法进入此处领取任务！");
}

// Each case sets a held task, prestige and gold, then picks one row. The table shows which refusal
// wins when several could apply.
TEST_F(TaskOffice, RowTestsRunInOrder) {
    struct Case {
        const char* name;
        int taskType;  // 0: none
        int prestige;
        int gold;
        int row;
        Texts sounds;
        const char* text;  // nullptr: the display box is not written
        Texts sent;
    };
    // The exact text row 7 is expected to send when the hunt may start. It is compared whole.
    const std::string hunt = "ffPP     700";
    // A held bandit task (type 4) at prestige 100 refuses both row 5 and the hunt row. A held hunt
    // (type 7) at prestige 79 instead gets the hunt's prestige message. Gold one short of the fee
    // (19 for row 4's 20, 59 for row 7's 60) plays "broken" and leaves the display alone. Prestige
    // 80 with gold 60 is the least that sends the hunt request.
    const Case cases[] = {
        {"AnotherTaskHeld", 4, 100, 500, 5, {"ban"}, "你现在有重任在身，不能再领取其它任务了！", {}},
        {"AnotherTaskHeldHunt", 4, 100, 500, 7, {"ban"}, "你现在有重任在身，不能再领取其它任务了！", {}},
        {"HuntNeeds80", 0, 79, 500, 7, {"ban"}, "你的威望不够，无法执行杀怪任务！", {}},
        {"HeldHuntBelow80", 7, 79, 500, 7, {"ban"}, "你的威望不够，无法执行杀怪任务！", {}},
        {"Fee19", 0, 100, 19, 4, {"broken"}, nullptr, {}},
        {"HuntFeeShort", 0, 100, 59, 7, {"broken"}, nullptr, {}},
        {"HuntAsksForBeasts", 0, 80, 60, 7, {}, nullptr, {hunt}},
        {"WantedManNeeds60", 0, 59, 500, 6, {"ban"}, "你的威望不够，无法进入此处领取任务！", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the task each case so the previous case's held task cannot leak in. Type 0 means
        // none is held.
        W().currentTask = W().blankEntity.Clone();
        if (c.taskType != 0) HoldTask(c.taskType, 0);
        W().profile.SetCommunityPrestige(c.prestige);
        W().profile.SetGold(c.gold);
        Open();
        // A marker text, so a case that writes nothing to the display can be told apart from one
        // that does.
        Window().SetText(Control::DisplayBox, "旧");
        Choose(c.row);
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(Display(), c.text != nullptr ? c.text : "旧");
        // No case here takes gold, not even the hunt request at exactly 60 gold.
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_EQ(W().currentTask.GetKindCode(), c.taskType);
        EXPECT_EQ(Sent(), c.sent);
        // Every outcome keeps the office list up, so another row can be chosen at once.
        EXPECT_EQ(W().listMode, ListMode::TaskOffice);
    }
}

// 20 gold exactly covers row 4's fee, so gold drops to 0 and the report carries 0 gold and the
// unchanged score 40. Seed 11 fixes the draw, yet the checks below test ranges and sums rather
// than particular bandits.
TEST_F(TaskOffice, TakingABanditTaskPaysTheFeeAndDrawsItsBandits) {
    W().profile.SetGold(20);
    game->random.Seed(11);
    Open();
    Choose(4);
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Sent(), Texts{GoldScore(0, 40)});
    const GameEntity& task = W().currentTask;
    EXPECT_EQ(task.GetKindCode(), 4);
    EXPECT_EQ(task.GetStatus(), 0);
    EXPECT_EQ(task.GetName(), "3名作乱的贼寇");
    EXPECT_EQ(task.GetSoundName(), "police");
    EXPECT_EQ(W().lowTollSteps, "13");
    ASSERT_EQ(task.GetSkillCount(), 3);
    ASSERT_EQ(task.GetWeaponCount(), 3);
    // The bandit levels are summed. Price must be 15 per level and score 5 per level, so three
    // level-1 bandits give price 45 and score 15.
    int levels = 0;
    std::string bandits;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GE(task.GetSkillAt(i), 1);
        EXPECT_LE(task.GetSkillAt(i), 10);
        EXPECT_EQ(task.GetWeaponAt(i), 1);  // army power 1: level 1 only
        levels += task.GetWeaponAt(i);
        // Rebuilds the description in draw order: level, "级", kind name, then a full-width comma.
        // The expected description therefore ends with that comma.
        bandits += std::to_string(task.GetWeaponAt(i)) + "级" + W().banditKindTable[task.GetSkillAt(i)].GetName() + "，";
    }
    EXPECT_EQ(task.GetPrice(), 15 * levels);
    EXPECT_EQ(task.GetScore(), 5 * levels);
    // The city named in the description is the map cell at the task's coordinates.
    const std::string city = W().mapGrid[task.GetMapX()][task.GetMapY()].GetName();
    EXPECT_EQ(task.GetDescription(), "剿除" + city + "作乱的" + bandits);
    EXPECT_EQ(Display(), "你本次的任务是" + task.GetDescription() +
                             "！\r\n没有完成任务就不用回来了！\r\n为协助办案，十二步内，每座城主只得收你1两黄金的过路费！");
    // Focus moves to the display box so the task text is what gets read.
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
}

// Calls MakeTask directly with its own generator over 200 seeds. It checks rules that must hold
// for every draw, not one draw's values.
TEST_F(TaskOffice, DrawnTasksKeepToTheirLevelsDistancesAndRewards) {
    Random15 random;
    for (int seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        random.Seed(seed);
        // Army power 10000: top level 5.
        const TaskOffer bandits = MakeTask(W(), 4, 10000, random);
        int levels = 0;
        for (int level : bandits.task.Weapons()) {
            EXPECT_GE(level, 1);
            EXPECT_LE(level, 5);
            levels += level;
        }
        EXPECT_EQ(bandits.task.GetPrice(), 15 * levels);

        const TaskOffer escort = MakeTask(W(), 5, 10000, random);
        // d is the step distance from the player's cell (1, 3). An escort lies at least 7 steps
        // away and pays 40 gold and 20 score per step, so d = 7 gives 280 and 140.
        const int d = std::abs(escort.task.GetMapX() - 1) + std::abs(escort.task.GetMapY() - 3);
        EXPECT_GE(d, 7);
        EXPECT_EQ(escort.task.GetPrice(), 40 * d);
        EXPECT_EQ(escort.task.GetScore(), 20 * d);
        // An escort carries no bandits; its skill list is the single entry -1.
        EXPECT_EQ(escort.task.Skills(), std::vector<int>{-1});
        EXPECT_EQ(escort.lowTollSteps, "13");

        // At power 50 the wanted man is always one level-6 target. He has a fixed price of 300 and
        // score of 240, a kind index from 11 to 15, and stands more than 2 steps from the player.
        const TaskOffer wanted = MakeTask(W(), 6, 50, random);  // top level 1
        EXPECT_EQ(wanted.task.GetWeaponAt(1), 6);
        EXPECT_EQ(wanted.task.GetPrice(), 300);
        EXPECT_EQ(wanted.task.GetScore(), 240);
        EXPECT_GE(wanted.task.GetSkillAt(1), 11);
        EXPECT_LE(wanted.task.GetSkillAt(1), 15);
        EXPECT_GT(std::abs(wanted.task.GetMapX() - 1) + std::abs(wanted.task.GetMapY() - 3), 2);
        EXPECT_EQ(wanted.task.GetName(), "追捕6级的" + W().banditKindTable[wanted.task.GetSkillAt(1)].GetName());
        EXPECT_EQ(wanted.lowTollSteps, "16");
    }
    // The level bands of the army power.
    for (const auto& [power, top] : {std::pair{50, 1}, {51, 2}, {201, 5}, {10000, 5}}) {
        int highest = 0;
        for (int seed = 1; seed <= 100; ++seed) {
            random.Seed(seed);
            const TaskOffer offer = MakeTask(W(), 4, power, random);
            for (int level : offer.task.Weapons()) highest = std::max(highest, level);
        }
        EXPECT_EQ(highest, top) << power;
    }
}

// Handing in a finished escort (status 1) pays 120 gold and 60 score. It then clears lowTollSteps
// and blanks the task.
TEST_F(TaskOffice, FinishingPaysAndFailingCloses) {
    HoldTask(5, 1);
    W().lowTollSteps = "7";
    Open();
    Choose(5);
    EXPECT_EQ(TakeSounds(), Texts{"taskfinish"});
    EXPECT_EQ(Gold(), 620);
    EXPECT_EQ(W().profile.GetScore(), 100);
    const std::string text = "张三完成了运镖的任务，获得了120两黄金和60点分数的奖励！";
    EXPECT_EQ(Display(), text);
    char reward[200];
    // Same padding as GoldScore but a different leading marker, with the announcement text
    // appended directly after the numbers.
    std::snprintf(reward, sizeof reward, "mm%6dnn%8d%8d", kPlayer, 620, 100);
    EXPECT_EQ(Sent(), Texts{reward + text});
    EXPECT_EQ(W().lowTollSteps, "");
    EXPECT_EQ(W().currentTask.GetKindCode(), 0);
    EXPECT_EQ(W().currentTask.GetName(), "");

    // An open task handed in fails, without refund and without a word to the server.
    HoldTask(5, 0);
    W().lowTollSteps = "7";
    Choose(5);
    EXPECT_EQ(TakeSounds(), Texts{"taskfail"});
    EXPECT_EQ(Display(), "很可惜，你未能完成任务，下次努力吧！");
    EXPECT_EQ(Gold(), 620);
    // Failing leaves lowTollSteps as it was, unlike finishing, which clears it.
    EXPECT_EQ(W().lowTollSteps, "7");
    EXPECT_EQ(W().currentTask.GetKindCode(), 0);
    EXPECT_TRUE(Sent().empty());
}

// A reward whose report cannot go is not paid; each later try pays it at most once, and the
// first report that goes out carries it.
TEST_F(TaskOffice, ARewardIsPaidOnceWithItsReport) {
    // With the client closed, each attempt must leave gold, score and the held task untouched.
    // Open drops earlier sounds, so exactly one "offline" is expected per attempt.
    HoldTask(5, 1);
    headless->client->Close();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Open();
        Choose(5);
        EXPECT_EQ(Gold(), 500);
        EXPECT_EQ(W().profile.GetScore(), 40);
        EXPECT_EQ(W().currentTask.GetKindCode(), 5);
        EXPECT_EQ(W().currentTask.GetStatus(), 1);
        EXPECT_EQ(CountSound("offline"), 1);
    }
    // Reconnecting repeats the fixture's own connect steps, waiting for the greeting's answer
    // before play resumes.
    game->loginStep = LoginStep::Greeting;  // as a connect command leaves it
    headless->client->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(RunUntil([&] { return !server.received.empty(); }));
    game->loginStep = LoginStep::Playing;
    // Discards the greeting exchange so Sent shows only the reward report.
    server.received.clear();
    Open();
    Choose(5);
    // After two refused tries the reward is paid exactly once: 500 + 120 gold and 40 + 60 score.
    EXPECT_EQ(Gold(), 620);
    EXPECT_EQ(W().profile.GetScore(), 100);
    EXPECT_EQ(W().currentTask.GetKindCode(), 0);
    char reward[200];
    std::snprintf(reward, sizeof reward, "mm%6dnn%8d%8d", kPlayer, 620, 100);
    EXPECT_EQ(Sent(), Texts{reward + std::string("张三完成了运镖的任务，获得了120两黄金和60点分数的奖励！")});
}

// Offline, row 5's 30-gold fee still leaves 70 locally, but no task is kept and the list closes to
// Idle.
TEST_F(TaskOffice, AFailedFeeReportLeavesNoTask) {
    headless->client->Close();
    W().profile.SetGold(100);
    Open();
    Choose(5);
    EXPECT_EQ(Gold(), 70);
    EXPECT_EQ(W().currentTask.GetKindCode(), 0);
    EXPECT_EQ(CountSound("offline"), 1);
    EXPECT_EQ(W().listMode, ListMode::Idle);
}

}  // namespace
}  // namespace lc::testing
