#pragma once
// The upkeep of a duel fighter, after each turn and when a general is sent into the fight:
// poison, then what his worn armour does (heal, immunities, boosts), then the wearing off of
// modifiers and status counters, in the order the armour's effects depend on.
#include "core/game_entity.h"

namespace lc {

// Runs one upkeep on fighter. wornArmour is the armour whose per-turn effects apply, or
// nullptr when they do not (every fighter but the player's own general, seen from the client
// that runs the duel: he keeps only his armour's defences).
void RunUpkeep(GameEntity& fighter, const GameEntity* wornArmour);

}  // namespace lc
