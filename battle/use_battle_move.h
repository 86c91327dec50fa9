#pragma once
// The player's choice of this turn's action from ownActionMenu.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

struct Game;
struct WorldState;

// position: 1-based place in ownActionMenu. Refused (a voice, nothing else) when the general
// cannot use that action now. Called without the world lock.
void UseBattleMove(Game& game, int position);

// The power of an action used by a fighter with his equipped weapon (nullptr: none).
// paralysedAttackIsWeak: the player's paralysed attack has power 1; the computer's keeps its
// power. troopSeriesBonus: the player's troop action gains 6/5 with the weapon's boosted series.
struct PowerRules {
    bool paralysedAttackIsWeak = true;
    bool troopSeriesBonus = true;
};
int ComputeActionPower(const GameEntity& fighter, const GameEntity* weapon, const GameEntity& action,
                       PowerRules rules);

// The most that the general can put into the action with that weapon, whatever the turn: his
// power at the HP ceiling of an over-heal, full troops and the strongest raises of force,
// strategy and morale that any move, skill or item gives (at least 1, a paralysed attack's).
int PeakActionPower(const WorldState& world, const GameEntity& general, const GameEntity* weapon,
                    const GameEntity& action);
// The least, at most 0: as above with the deepest lowerings of force, strategy and morale that any
// opponent's move, skill or item gives (a lowered modifier turns the power negative).
int LowestActionPower(const WorldState& world, const GameEntity& general, const GameEntity* weapon,
                      const GameEntity& action);

}  // namespace lc
