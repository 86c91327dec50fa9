#pragma once
// The tasks office: seven services under the menu "领取/提交任务(&T)". Rows 1 to 3 are the
// scrap shops; rows 4 to 7 hand out a task of their type (suppressing bandits, an escort, a
// wanted man, a beast hunt) and take it back, paid when accomplished, closed when not.
#include <string>

#include "core/game_entity.h"

namespace lc {

struct Game;
struct World;
class Random15;

// Task types (the kind code of currentTask); a row of the office hands out the type of its number.
inline constexpr int kBanditTask = 4;
inline constexpr int kEscortTask = 5;
inline constexpr int kWantedManTask = 6;
inline constexpr int kHuntTask = 7;
// Task status.
inline constexpr int kTaskOpen = 0;
inline constexpr int kTaskAccomplished = 1;
inline constexpr int kTaskFailed = -1;

inline constexpr const char* kTasksMenu = "领取/提交任务(&T)";

// A task as the office makes it, the text that announces it, and the cheap-toll count that
// comes with it (one more than the cheap moves).
struct TaskOffer {
    GameEntity task;
    std::string text;
    std::string lowTollSteps;
};

// Draws a task of type 4, 5 or 6 for a player of the given army power standing at the profile's
// position; the world's tables give the names. The draws come from random in a fixed order.
TaskOffer MakeTask(const World& world, int type, int armyPower, Random15& random);

// The menu "领取/提交任务(&T)": refuses in a battle and without community prestige; otherwise
// lists the offers (ListMode::TaskOffice). Window thread; called without the world lock held.
void OnMenuTasks(Game& game);

// Enter on offer row 1 to 7 of the office.
void HandleTaskOffice(Game& game, int row);

}  // namespace lc
