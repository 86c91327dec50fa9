/*
 * Tests the riddle hunt in the map view, where Return on the move list drives the whole hunt. With
 * riddleTries at 0, Return draws a riddle on another cell and sets the tries to 1. Otherwise each
 * miss hints at a direction and counts down the chances, and the fifth try ends the hunt and
 * clears the streak. A hit opens three numbered answers in the selection list. Answering right
 * pays by the streak, and answering wrong pays a small consolation and clears the streak. Tests
 * often set the riddle fields on the world by hand instead of drawing one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "world_action_fixture.h"

namespace lc::testing {
namespace {

// The map view with the hunt keys: Enter tries the looked-at cell.
class RiddleHunt : public WorldActionTest {
protected:
    // Starts every test in the map view with one line already in the move list, so the tests can
    // check that a miss replaces it with a single hint line.
    void SetUp() override {
        WorldActionTest::SetUp();
        game.world.listMode = ListMode::MapView;
        host.window.AddItem(Control::MoveList, "洛阳：城防45，过路费90两黄金，");
    }
    // Return on the move list is the one key the hunt reacts to, both to draw a riddle and to try
    // a cell.
    void Enter() { Press(Control::MoveList, vk::kReturn); }
    void LookAt(int x, int y) {
        // The hunt compares the riddle's cell with the local player's looked-at cell, not with any
        // general's position.
        Me().cellX = x;
        Me().cellY = y;
    }
    // A riddle already drawn, with one try used.
    void HideRiddle(int x, int y, const char* question, const char* answer) {
        // Tries count up from 1, and the chances left are five minus the tries after a miss. So
        // from this state the first miss reads 3, then 2, then 1, and the fifth try ends the hunt.
        game.world.riddleTries = 1;
        game.world.riddleX = x;
        game.world.riddleY = y;
        game.world.riddleQuestion = question;
        game.world.riddleAnswer = answer;
    }
};

// Drawing a riddle sends nothing to the server, which is checked once after all 180 draws.
TEST_F(RiddleHunt, NewRiddleLiesAtLeastTwoStepsFromTheLookedAtCell) {
    const struct {
        int x, y;
    } cells[] = {{1, 1}, {4, 3}, {8, 6}};
    for (const auto& cell : cells) {
        for (int hunt = 0; hunt < 60; ++hunt) {
            LookAt(cell.x, cell.y);
            // Resetting the tries each round makes every Return draw a fresh riddle instead of
            // trying the old one.
            game.world.riddleTries = 0;
            // Moves the clock on between hunts, so the 180 draws are not all made at one moment.
            host.clock.AdvanceMs(7);
            Enter();
            const WorldState& world = game.world;
            EXPECT_EQ(world.riddleTries, 1);
            EXPECT_TRUE(OnBoard(world.riddleX, world.riddleY));
            // Manhattan distance: from (4,3), a riddle at (5,3) or (4,4) would fail this check,
            // while (5,4) or (6,3) would pass.
            EXPECT_GE(std::abs(world.riddleX - cell.x) + std::abs(world.riddleY - cell.y), 2);
            EXPECT_FALSE(world.riddleQuestion.empty());
            EXPECT_FALSE(world.riddleAnswer.empty());
        }
    }
    EXPECT_EQ(Sent(), Messages{});
}

// The question names a general and an attribute, and the answer is that attribute's value.
TEST_F(RiddleHunt, QuestionAsksAGeneralsAttribute) {
    const struct {
        const char* words;
        // A member pointer to the getter, so one loop can check any of the six attributes against
        // the answer.
        int (GameEntity::*attribute)() const;
    } kinds[] = {{"的最大体力", &GameEntity::GetMaxHp}, {"的学识", &GameEntity::GetLearning},
                 {"的武力", &GameEntity::GetForce},     {"的谋略", &GameEntity::GetStrategy},
                 {"的忠诚", &GameEntity::GetLoyalty},   {"的威望", &GameEntity::GetPrestige}};
    int matched = 0;
    for (int hunt = 0; hunt < 40; ++hunt) {
        // A fresh draw each round, with the clock moved on by 13 ms so that rounds differ.
        game.world.riddleTries = 0;
        host.clock.AdvanceMs(13);
        Enter();
        const std::string question = game.world.riddleQuestion;
        for (int id = 1; id <= game.world.roster.Count(); ++id) {
            const GameEntity& general = game.world.roster[id];
            for (const auto& kind : kinds) {
                // Only an exact match of the general's name followed by the attribute words
                // counts. A question that no pair matches keeps matched low and fails the final
                // check.
                if (question != general.GetName() + kind.words) continue;
                EXPECT_EQ(game.world.riddleAnswer, std::to_string((general.*kind.attribute)())) << question;
                ++matched;
            }
        }
    }
    // Forty hunts need at least forty matches, so every drawn question must have matched some
    // general and attribute.
    EXPECT_GE(matched, 40);
}

// The hint names the side the riddle lies on as seen from the looked-at cell. Larger x is east and
// smaller x is west. Larger y is north and smaller y is south. With one try already used, a first
// miss always leaves 3 chances.
TEST_F(RiddleHunt, MissesHintTheDirectionAndCountTheChances) {
    struct Case {
        int lookX, lookY, riddleX, riddleY;
        const char* direction;
    };
    const Case cases[] = {
        {4, 3, 6, 4, "东面"},
        {4, 3, 4, 6, "北面"},
        {4, 3, 2, 1, "西面"},  // as far across as down: east or west
        {4, 3, 4, 1, "南面"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        HideRiddle(c.riddleX, c.riddleY, "曹操的武力", "90");
        LookAt(c.lookX, c.lookY);
        Enter();
        EXPECT_EQ(TakeSounds(), Sounds{"riddle"});
        EXPECT_EQ(Lines(Control::MoveList),
                  std::vector<std::string>{std::string("谜题在上庸的") + c.direction + "，你还剩下3次机会！"});
        // After a miss, focus stays on the move list, so the player can keep hunting.
        EXPECT_EQ(host.window.Focus(), Control::MoveList);
    }
}

TEST_F(RiddleHunt, FifthMissEndsTheHuntAndTheStreak) {
    // The misses are played on a riddle set by hand, one try already used.
    HideRiddle(8, 6, "曹操的武力", "90");
    // A run of right answers stored as text, which the fifth miss must clear.
    game.world.riddleStreak = "30";
    const char* left[] = {"3", "2", "1"};
    for (const char* chances : left) {
        Enter();
        EXPECT_EQ(Lines(Control::MoveList),
                  std::vector<std::string>{std::string("谜题在洛阳的东面，你还剩下") + chances + "次机会！"});
    }
    // The fourth miss here is the fifth try overall.
    Enter();
    EXPECT_EQ(Lines(Control::MoveList),
              std::vector<std::string>{"你没能在洛阳找到谜题，很遗憾，你没有机会了，只好重新来过～"});
    // Tries back at 0 mean the next Return draws a new riddle.
    EXPECT_EQ(game.world.riddleTries, 0);
    EXPECT_EQ(game.world.riddleStreak, "");
    // Neither a miss nor the end of the hunt sends anything to the server.
    EXPECT_EQ(Sent(), Messages{});
}

TEST_F(RiddleHunt, FoundRiddleOffersThreeAnswersAroundTheRightOne) {
    struct Case {
        const char* answer;
        int first;
    };
    // The cases fit a first offer of answer minus ((answer + 1) mod 3). So 50, 51 and 52 all start
    // at 50, 53 starts at 53, and 1 starts at −1. The right answer's row therefore depends on its
    // value.
    const Case cases[] = {{"50", 50}, {"51", 50}, {"52", 50}, {"53", 53}, {"1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The previous case left the answer list up and the move list disabled, so the map view is
        // restored before each hunt.
        game.world.listMode = ListMode::MapView;
        host.window.SetEnabled(Control::MoveList, true);
        HideRiddle(4, 4, "曹操的武力", c.answer);
        Enter();
        EXPECT_EQ(TakeSounds(), Sounds{"discover"});
        // Finding the riddle clears the tries, so a later Return in the map view draws a new one.
        EXPECT_EQ(game.world.riddleTries, 0);
        EXPECT_EQ(game.world.listMode, ListMode::RiddleAnswers);
        EXPECT_FALSE(host.window.Enabled(Control::MoveList));
        EXPECT_EQ(host.window.Focus(), Control::SelectionList);
        // Row 0 holds the question text, and rows 1 to 3 hold the answers.
        EXPECT_EQ(host.window.Current(Control::SelectionList), 0);
        const std::vector<std::string> lines = {
            "太好了，你在洛阳找到了谜题，问题是：曹操的武力是多少？按下光标选择一个答案，按回车确定。",
            std::to_string(c.first), std::to_string(c.first + 1), std::to_string(c.first + 2)};
        EXPECT_EQ(Lines(Control::SelectionList), lines);
        // Each answer row carries its number as item data, which is what the answer is checked by.
        for (int row = 1; row <= 3; ++row) EXPECT_EQ(host.window.ItemData(Control::SelectionList, row), c.first + row - 1);
    }
}

// A run of right answers pays 10, 10, 10, 10, 50, 10, 10, 10, 10, 100 and then starts again;
// from the second answer to the ninth the text counts the run.
TEST_F(RiddleHunt, RightAnswersPayByTheStreak) {
    // The eleventh entry shows the streak starting over at 10 after the 100-gold tenth answer.
    const int pays[] = {10, 10, 10, 10, 50, 10, 10, 10, 10, 100, 10};
    int gold = Gold();
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        // Back in the map view, as its menu command leaves it.
        game.world.listMode = ListMode::MapView;
        host.window.SetEnabled(Control::MoveList, true);
        HideRiddle(4, 4, "曹操的武力", "90");
        Enter();
        // Drops the sounds and messages from finding the riddle, so only the answer's are checked.
        Forget();
        // For 90 the offer is 89, 90, 91, so row 2 is the right one.
        Select(2);  // 89, 90, 91
        Press(Control::SelectionList, vk::kReturn);
        const int pay = pays[n - 1];
        gold += pay;
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(TakeSounds(), Sounds{"right"});
        std::string text = "恭喜你答对了！真不简单啊！\r\n你获得了" + std::to_string(pay) + "两黄金的奖励！";
        // The streak count shows for runs 2 to 9. The tenth answer gives 10 mod 10 = 0 and the
        // eleventh gives 1, so neither shows a count.
        const int run = n % 10;
        if (run >= 2) text += "\r\n目前连续解谜成功" + std::to_string(run) + "次！";
        EXPECT_EQ(Display(), text);
        // The reward is reported to the server with the amount appended to a fixed prefix.
        EXPECT_EQ(Sent(), Messages{"mm     7ee" + std::to_string(pay)});
        // The selection list is emptied after answering, which is why a second Return has nothing
        // to pick.
        EXPECT_EQ(host.window.ItemCount(Control::SelectionList), 0);
        EXPECT_EQ(host.window.Focus(), Control::DisplayBox);
    }
}

TEST_F(RiddleHunt, WrongAnswerPaysAConsolationAndEndsTheStreak) {
    game.world.riddleStreak = "40";
    HideRiddle(4, 4, "曹操的武力", "90");
    Enter();
    Forget();
    Select(1);  // 89
    Press(Control::SelectionList, vk::kReturn);
    // The fixture starts at 500 gold, so the consolation is whatever was added, checked to be 1 to
    // 3.
    const int pay = Gold() - 500;
    ASSERT_GE(pay, 1);
    ASSERT_LE(pay, 3);
    EXPECT_EQ(TakeSounds(), Sounds{"wrong"});
    EXPECT_EQ(game.world.riddleStreak, "");
    EXPECT_EQ(Display(), "阿欧，答错了～正确答案是90！\r\n看来你对列城烽烟还不够熟悉，需要再接再厉！\r\n看你也不容易，给你" +
                             std::to_string(pay) + "两黄金以兹鼓励！");
    EXPECT_EQ(Sent(), Messages{"mm     7ee" + std::to_string(pay)});
    // The answers are gone: a second Enter pays nothing.
    Press(Control::SelectionList, vk::kReturn);
    AnswerRiddle(game, 90);
    EXPECT_EQ(Gold(), 500 + pay);
    EXPECT_EQ(Sent(), Messages{});
}

}  // namespace
}  // namespace lc::testing
