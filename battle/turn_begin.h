#pragma once
// The end of a duel turn's staging: it tells what the turn settled (a dead or escaping task
// enemy, the own general's flight, fall or change of sides), or it opens the next turn.

namespace lc {

struct Game;

// Tells the settled outcome of the turn, or opens the next turn when the duel goes on. Called
// by the staging's last step. Window thread; takes the world lock itself (call it without).
void BeginNextTurn(Game& game);

// Passes the settled fall of the own general on: GeneralFallen to the server in a player duel
// (once; the defeat is told when the server answers), LoseDuel at once otherwise. Nothing when
// the turn left him in the field. Call without the world lock.
void ReportOwnFall(Game& game);

}  // namespace lc
