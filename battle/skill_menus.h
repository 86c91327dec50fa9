#pragma once
// The actions the two fighting generals may use in the coming turns: the player's menu
// ownActionMenu and, against the computer, enemyActionMenu.
#include "platform/random.h"

namespace lc {

struct Game;
struct WorldState;

// Rebuilds the menus (ListMode::BattleActions, the sound "arrangeskills"). Called without the
// world lock.
void ArrangeSkills(Game& game);

// The menu-building itself, with the world lock held; the draws come from random.
void ArrangeSkillMenus(WorldState& world, Random15& random);

}  // namespace lc
