#pragma once
// The stance out of battle, cycled with Esc: normal, the truce sign, hidden.
namespace lc {

struct Game;
struct WorldState;

// Whether Esc may cycle the stance: the player has a general and is not fighting (state 1 or 5).
// The caller holds the world lock.
bool CanCycleStance(const WorldState& world);

// Moves the stance 0 -> 2 -> 3 -> 0, tells the player and reports it with StanceReport; any
// other state is reported unchanged. Throttled by the busy counter. Callers test that the
// player has a general and is not in a battle (state 1 or 5). Window thread, lock not held.
void CycleStance(Game& game);

}  // namespace lc
