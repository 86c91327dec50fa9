#pragma once
// A returning player logs in with nickname and password: his saved record moves to the index
// of his new connection, with his cities and generals, and he is sent his whole state.
#include <string>
#include <string_view>

#include "server/login_admission.h"

namespace lc {

struct Game;

// The limits a login is held to are LoginAdmission's. A player still online on a connection
// that has not been seen to end is no failure: a login with his password takes over from it.
// message: a whole ResumeLogin "nn" text; its index must be the record of this very connection
// (the placeholder of its continue contact), else it is ignored. Answers ResumeState, or
// DisplayText and closes the connection. Takes the world lock itself.
void ResumePlayer(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
