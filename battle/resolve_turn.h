#pragma once
// One turn of a duel once both actions are known: who prevails, damage, gold theft, nemesis,
// spill-over, troop cost and the actions' effects, then the narration.
#include <string>

#include "platform/random.h"

namespace lc {

struct Game;
struct WorldState;

// What a resolution hands to the narration.
struct TurnResult {
    int winner = 0;      // 1 own action prevails, -1 enemy's, 0 neither
    int netDamage = 0;   // D: above 0 the enemy side is hit
    int hpChange = 0;    // B
    int troopChange = 0; // A: the own general's troop change (<= 0)
    std::string effects; // T
};

// Resolves and narrates the turn (NarrateTurn). Called without the world lock.
void ResolveTurn(Game& game);

// The resolution alone, with the world lock held.
TurnResult ResolveTurnState(WorldState& world, Random15& random);

}  // namespace lc
