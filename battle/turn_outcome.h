#pragma once
// The outcome of a duel turn for both generals, settled once the turn is resolved and told: the
// enemy of a task or hunt dead or escaped, the own general carried off, fallen (killed or taken)
// or gone over, and his flight when the player asks for it while the turn is told. The staging
// tells the outcome at its end; the opponent's messages of the same turn are judged by it.

namespace lc {

struct Game;
struct WorldState;
class Random15;

// Settles the turn just told. Called by the narration, with the world lock held.
void SettleTurnOutcome(WorldState& world, Random15& random);

// Esc while the turn is told: the own general tries to get away. He does when he is quick
// enough, unless the turn already ended the duel otherwise (the task enemy's end, the opponent's
// report of his own general's fall); the flight is drawn before his loss of heart counts, so it
// may save one who lost heart in the turn. What it leaves (his getting away, or his loss of heart)
// goes to the server at once. Plays "escpre", or "ban" when he cannot try (hurt, fallen, already
// fleeing). Call without the lock.
void AttemptFlight(Game& game);

}  // namespace lc
