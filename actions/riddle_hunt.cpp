#include "actions/riddle_hunt.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "audio/sound_effects.h"
#include "shell/cell_name.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kRiddleChances = 5;
constexpr int kStreakStep = 10;      // the streak text grows by 10 per right answer
constexpr int kStreakEnd = 100;      // the tenth right answer in a row pays 100 and starts over
constexpr int kRightReward = 10;

struct QuestionKind {
    const char* words;
    int (GameEntity::*attribute)() const;
};

constexpr QuestionKind kQuestionKinds[] = {
    {"的最大体力", &GameEntity::GetMaxHp},
    {"的学识", &GameEntity::GetLearning},
    {"的武力", &GameEntity::GetForce},
    {"的谋略", &GameEntity::GetStrategy},
    {"的忠诚", &GameEntity::GetLoyalty},
    {"的威望", &GameEntity::GetPrestige},
};
constexpr int kQuestionKindCount = static_cast<int>(std::size(kQuestionKinds));

// Each hunt and each answer draws from a fresh seed: the clock's milliseconds plus a counter
// that moves on by a varying step, so that two reseeds in the same millisecond differ.
void ReseedFromClock(Game& game) {
    static long long seedCounter = 0;
    const long long tick = game.platform.clock.SteadyMs();
    game.random.Seed(static_cast<uint32_t>(tick + seedCounter));
    seedCounter += (tick + seedCounter) % 256 + 100;
}

// The roster id of the riddle's general: from the profile's range of roster ids, kept inside
// the roster as it stands.
int DrawGeneral(Game& game, const WorldState& world) {
    const int first = world.profile.GetFirstGeneralId();
    const int last = first + world.profile.GetGeneralPoolSize() - 1;
    const int general = game.random.Range(first, last);
    if (world.roster.Contains(general)) return general;
    return game.random.Range(1, world.roster.Count());
}

// Draws the riddle's cell at least two steps from the looked-at cell, and its question.
void StartHunt(Game& game, WorldState& world, int cx, int cy) {
    world.riddleX = 0;
    world.riddleY = 0;
    world.riddleQuestion.clear();
    world.riddleAnswer.clear();
    while (world.riddleX == 0 || world.riddleY == 0 ||
           std::abs(world.riddleX - cx) + std::abs(world.riddleY - cy) <= 1) {
        world.riddleX = game.random.Range(1, 8);
        world.riddleY = game.random.Range(1, 6);
    }
    const int general = DrawGeneral(game, world);
    const QuestionKind& kind = kQuestionKinds[game.random.Range(1, kQuestionKindCount) - 1];
    if (!world.roster.Contains(general)) return;  // no roster: no question to ask
    const GameEntity& record = world.roster[general];
    world.riddleQuestion = record.GetName() + kind.words;
    world.riddleAnswer = Dec((record.*kind.attribute)());
}

// East or west when the riddle lies at least as far across as up or down, else south or north.
std::string HintDirection(int riddleX, int riddleY, int cx, int cy) {
    if (std::abs(riddleX - cx) >= std::abs(riddleY - cy)) return cx > riddleX ? "西面" : "东面";
    return cy > riddleY ? "南面" : "北面";
}

}  // namespace

void SearchForRiddle(Game& game) {
    std::string line;
    bool found = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        ReseedFromClock(game);
        const int cx = world.localPlayer.cellX;
        const int cy = world.localPlayer.cellY;
        if (world.riddleTries == 0) StartHunt(game, world, cx, cy);
        ++world.riddleTries;
        if (cx == world.riddleX && cy == world.riddleY) {
            world.riddleTries = 0;
            found = true;
        } else {
            const std::string cellName = CellNameAt(world, cx, cy);
            if (world.riddleTries >= kRiddleChances) {
                line = "你没能在" + cellName + "找到谜题，很遗憾，你没有机会了，只好重新来过～";
                world.riddleStreak.clear();
                world.riddleTries = 0;
            } else {
                line = "谜题在" + cellName + "的" + HintDirection(world.riddleX, world.riddleY, cx, cy) + "，" +
                       "你还剩下" + Dec(kRiddleChances - world.riddleTries) + "次机会！";
            }
        }
    }
    if (found) {
        ShowRiddleQuestion(game);
        return;
    }
    PlaySoundEffect(game, "riddle");
    WindowModel& window = game.platform.window;
    window.ClearItems(Control::MoveList);
    window.AddItem(Control::MoveList, line);
    window.SetCurrent(Control::MoveList, 0);
    window.SetFocus(Control::MoveList);
}

void ShowRiddleQuestion(Game& game) {
    std::string question;
    int answer;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        question = "太好了，你在" + CellNameAt(world, world.localPlayer.cellX, world.localPlayer.cellY) +
                   "找到了谜题，问题是：" + world.riddleQuestion + "是多少？按下光标选择一个答案，按回车确定。";
        answer = ReadNumber(world.riddleAnswer);
        world.listMode = ListMode::RiddleAnswers;
    }
    PlaySoundEffect(game, "discover");
    WindowModel& window = game.platform.window;
    window.SetEnabled(Control::MoveList, false);
    window.ClearItems(Control::SelectionList);
    window.AddItem(Control::SelectionList, question, 0);
    // Three numbers in a row, the answer among them.
    const int base = (answer + 1) / 3 * 3 - 2;
    for (int k = 1; k <= 3; ++k) window.AddItem(Control::SelectionList, Dec(base + k), base + k);
    window.SetEnabled(Control::SelectionList, true);
    window.SetCurrent(Control::SelectionList, 0);
    window.SetFocus(Control::SelectionList);
}

void AnswerRiddle(Game& game, int value) {
    bool right;
    std::string text, report;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        // One answer per question: the answers leave the list once one is taken.
        if (world.listMode != ListMode::RiddleAnswers ||
            game.platform.window.ItemCount(Control::SelectionList) == 0)
            return;
        ReseedFromClock(game);
        right = Dec(value) == world.riddleAnswer;
        int reward;
        if (right) {
            world.riddleStreak = Dec(ReadNumber(world.riddleStreak) + kStreakStep);
            reward = world.riddleStreak == "50" ? 50 : world.riddleStreak == "100" ? 100 : kRightReward;
            if (ReadNumber(world.riddleStreak) >= kStreakEnd) world.riddleStreak.clear();
            text = "恭喜你答对了！真不简单啊！\r\n你获得了" + Dec(reward) + "两黄金的奖励！";
            const int streak = ReadNumber(world.riddleStreak);
            if (streak > kStreakStep) text += "\r\n目前连续解谜成功" + Dec(streak / kStreakStep) + "次！";
        } else {
            world.riddleStreak.clear();
            reward = game.random.Range(1, 3);
            text = "阿欧，答错了～正确答案是" + world.riddleAnswer + "！\r\n看来你对" + world.profile.GetTitle() +
                   "还不够熟悉，需要再接再厉！";
            if (reward > 0) text += "\r\n看你也不容易，给你" + Dec(reward) + "两黄金以兹鼓励！";
        }
        world.profile.SetGold(world.profile.GetGold() + reward);
        report = WriteMessage(RiddleRewardReport{world.localPlayer.playerId, reward});
    }
    PlaySoundEffect(game, right ? "right" : "wrong");
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, text);
    game.platform.client.Send(report);  // the local gold stays raised when the send fails
    window.ClearItems(Control::SelectionList);
    window.SetFocus(Control::DisplayBox);
}

}  // namespace lc
