#pragma once
// Bandits of a battle: the levels they are put up at and what a level does to a kind's copy.
#include "core/game_entity.h"
#include "platform/random.h"

namespace lc {

// A copy of the kind made stronger by level L: Level L; MaxHp + 6L and full HP; Command + 5L and
// full troops; weapon w + 7 (L div 2) + 10; armour a + 3 ((L - 1) div 2) + 2.
GameEntity MakeBanditAtLevel(const GameEntity& kind, int level);

// The top level of the tasks office: trunc(1 + (army power - 1) / 50), kept within 1 to 5.
int TaskTopLevel(int armyPower);

// Level of an escort robber: 1 + random(0 .. B), B = 4 above a score of 2000, else score div 400.
int DrawEscortRobberLevel(int score, Random15& random);

// Level of a bandit of a suppression task: random(1 .. top level).
int DrawSuppressionBanditLevel(int topLevel, Random15& random);

// Level of a wanted man: 6 + random(0 .. top level div 2).
int DrawWantedManLevel(int topLevel, Random15& random);

}  // namespace lc
