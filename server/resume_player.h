#pragma once
// A returning player logs in with nickname and password: his saved record moves to the index
// of his new connection, with his cities and generals, and he is sent his whole state.
#include <string>
#include <string_view>

#include "core/attempt_log.h"

namespace lc {

struct Game;

// Failed resumes from one address (a name not found, a wrong password): this many within the
// window, and further tries from it wait, so that no one machine guesses fast. Wrong passwords
// at a name make the next guess at it wait a few seconds, longer after each, from anywhere; the
// owner on his own machine never waits. A player still online on a connection that has not
// been seen to end is no failure: his login takes over from it.
inline constexpr AttemptLimit kResumeFailureLimit{.most = 5, .windowMs = 10 * 60'000};

// message: a whole ResumeLogin "nn" text; its index must be the record of this very connection
// (the placeholder of its continue contact), else it is ignored. Answers ResumeState, or
// DisplayText and closes the connection. Takes the world lock itself.
void ResumePlayer(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
