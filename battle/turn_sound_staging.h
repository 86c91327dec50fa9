#pragma once
// The sounds of one resolved duel turn, one step per tick of the 80 ms game timer.
#include <string_view>

namespace lc {

struct Game;

// The step at which the staging hands over to BeginNextTurn.
inline constexpr int kLastStagingStep = 80;

// A travelling sound that is also a short cue played alone: "move", the footsteps of an action
// without a travelling sound of its own (the map's step), and a general's phrase ("p3_giggle",
// also his taunt). While such a sound carries an action across the field it is sounded again
// every kCueRepeatSteps, where every other travelling sound lasts the whole trip.
bool RepeatsWhileTravelling(std::string_view soundName);
inline constexpr int kCueRepeatSteps = 10;

// Plays what the turn's timeline holds for step (0, 1, 2, ...); step 80 begins the next turn.
// Steps above 80 play nothing. NarrateTurn calls step 0; the game timer calls the later steps
// while the list mode is TurnRunning, with gameClock - lastActionTime. Window thread; takes the
// world lock itself (call it without).
void StageTurnSounds(Game& game, int step);

}  // namespace lc
