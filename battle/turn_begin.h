#pragma once
// The end of a duel turn's staging: it tells what the turn settled (a dead or escaping task
// enemy, the own general's flight, fall or change of sides, the opponent's general's fall), or
// it opens the next turn.

namespace lc {

struct Game;

// Tells the settled outcome of the turn, or opens the next turn when the duel goes on. Called
// by the staging's last step. Window thread; takes the world lock itself (call it without).
void BeginNextTurn(Game& game);

// Passes the settled fall of the own general on at the end of the telling: in a player duel it
// goes to the server (SendOwnFall; the defeat is told when the server has answered and the turn
// is told), a loss of heart that no flight undid included; LoseDuel at once otherwise. Nothing
// when the turn left him in the field. Call without the world lock.
void ReportOwnFall(Game& game);

// As soon as the turn is settled, what it did to the player goes to the server, so that it counts
// whatever becomes of this client while the turn is told, and however the duel ends: the own
// general's fall (SendOwnFall), or the task enemy's end with what it brings, or else the own
// general as the turn left him with the gold it took or gave, and his loss of heart that the end
// of the telling (or a flight's failure) makes final; and the generals beside him whom the enemy's
// action reaches, with the troops they lost. Call without the lock.
void ReportSettledOutcome(Game& game);

// The own general's fall, once settled (not while he wavers), goes to the server once: in a player
// duel GeneralFallen, which the server confirms; in any battle what the duel's end will report (the
// general as he leaves or comes back, gold and score, a city lost with him). Call without the lock.
void SendOwnFall(Game& game);

}  // namespace lc
