#pragma once
// Courting: one of the player's generals (the courtier) tries to win over a general who serves
// another player while that player is away. A won general changes sides; a won lord retires,
// and an owner left without a living general is out of the game.
#include <string_view>

#include "core/attempt_log.h"

namespace lc {

struct Game;

// What one attempt costs. The client pays it on its own side as the player confirms, and the
// server takes the same from the player's gold as it takes the attempt, whatever comes of it;
// a player without it is turned away. The server also takes no more than a player could
// honestly make, so that a stream of attempts cannot flood an absent owner. The
// client holds back what the server would turn away before it takes the fee: it sends no more
// than the same number within a window ten seconds longer, for what the network bunches up.
inline constexpr int kCourtingFee = 50;
inline constexpr AttemptLimit kCourtingLimit{.most = 30, .windowMs = 60'000};
inline constexpr AttemptLimit kCourtingSendLimit{.most = 30, .windowMs = 70'000};

// body is the request after its sub-code, "%3d%3d": the courtier, then the courted general.
// Ignored without an answer unless both are roster ids and the courtier is the sender's own.
// Answers the sender with CourtingSuccess or DisplayText; the absent owner finds the same
// account among his offline events. Takes the world lock itself.
void ResolveCourting(Game& game, int senderIndex, std::string_view body);

}  // namespace lc
