#pragma once
// A returning player logs in with nickname and password: his saved record moves to the index
// of his new connection, with his cities and generals, and he is sent his whole state.
#include <string>
#include <string_view>

#include "core/attempt_log.h"

namespace lc {

struct Game;

// Failed resumes: this many within the window under one nickname (from wherever they come) or
// from one address, and further tries wait. Once the table of failures is full, everyone but an
// owner on his own machine waits, rather than guesses going through uncounted.
inline constexpr AttemptLimit kResumeFailureLimit{.most = 5, .windowMs = 10 * 60'000};

// message: a whole ResumeLogin "nn" text; its index must be the record of this very connection
// (the placeholder of its continue contact), else it is ignored. Answers ResumeState, or
// DisplayText and closes the connection. Takes the world lock itself.
void ResumePlayer(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
