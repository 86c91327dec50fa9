#pragma once
// The start of every turn: the lasting effects on both fighters, then the prompt with the
// player's menu in the selection list box. Called without the world lock.
#include <string>
#include <vector>

namespace lc {

struct Game;
struct WorldState;

// Timer back to 1000 ms, the turn's clock start, three extra actions, then the upkeep of both
// fighters (the own general's worn armour works; the enemy's does not).
void ApplyTurnUpkeep(Game& game);

// Fills the selection list box with the prompt (row 0) and the menu (rows 1..n, value = id),
// focuses it and sets ListMode::BattleActions.
void ShowSkillMenu(Game& game);

// The prompt line and the menu rows' texts, from the world (lock held).
std::string SkillPrompt(const WorldState& world);
std::vector<std::string> SkillMenuLines(const WorldState& world);

}  // namespace lc
