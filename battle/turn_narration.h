#pragma once
// The telling of a finished turn: the display text, the battle log line, the turn statuses,
// and the fast timer under which the turn's sounds are staged.
#include <string>

namespace lc {

struct Game;
struct WorldState;

// B the HP change (> 0 taken from the enemy), A the own troop change, T the effects text.
// Settles the turn's outcome (SettleTurnOutcome) and ends with StageTurnSounds(0). Called
// without the world lock.
void NarrateTurn(Game& game, int hpChange, int troopChange, const std::string& effects);

// The narration's world part (lock held): returns the display text.
std::string NarrateTurnState(WorldState& world, int hpChange, int troopChange, const std::string& effects);

}  // namespace lc
