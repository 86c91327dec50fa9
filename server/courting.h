#pragma once
// Courting: one of the player's generals (the courtier) tries to win over a general who serves
// another player while that player is away. A won general changes sides; a won lord retires,
// and an owner left without a living general is out of the game.
#include <string_view>

namespace lc {

struct Game;

// body is the request after its sub-code, "%3d%3d": the courtier, then the courted general.
// Ignored without an answer unless both are roster ids and the courtier is the sender's own.
// Answers the sender with CourtingSuccess or DisplayText; the absent owner finds the same
// account among his offline events. Takes the world lock itself.
void ResolveCourting(Game& game, int senderIndex, std::string_view body);

}  // namespace lc
