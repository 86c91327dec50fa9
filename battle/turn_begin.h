#pragma once
// The checks at the start of a duel turn, once its sounds have been staged: a dead or escaping
// task enemy, the own general's flight, fall or change of sides, else the next turn.

namespace lc {

struct Game;

// Decides whether the duel goes on and opens the next turn when it does. Called by the
// staging's last step. Window thread; takes the world lock itself (call it without).
void BeginNextTurn(Game& game);

// Turns the fall of the own general into an outcome code (0 retreat, + id goes over, - id
// killed or beaten) and passes it on: GeneralFallen to the server in a player duel, LoseDuel at
// once otherwise. forced 1: he leaves the field alive. Call without the world lock.
void ResolveOwnGeneralFall(Game& game, int forced);

}  // namespace lc
