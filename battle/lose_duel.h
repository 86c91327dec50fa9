#pragma once
// The end of a duel that the own general lost.
#include <string_view>

namespace lc {

struct Game;

// outcome: above 0 the own general surrendered, below 0 he was killed (or beaten in a
// tournament match), 0 he retreated. Does nothing while no own general is out. Window thread;
// call without the lock.
void LoseDuel(Game& game, int outcome);

// FallenConfirmation "ddbb": LoseDuel with the confirmed outcome, while the own general's fall
// waits for it.
void HandleFallenConfirmation(Game& game, std::string_view text);

}  // namespace lc
