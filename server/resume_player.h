#pragma once
// A returning player logs in with nickname and password: his saved record moves to the index
// of his new connection, with his cities and generals, and he is sent his whole state.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// What a login is held to is admission.h's: the waits of login_waits.h, and a password check in
// its turn (password_checks.h), whose answer comes once it is done. A player still online on a
// connection that has not been seen to end is no failure: a login with his password takes over
// from it. message: a whole ResumeLogin "nn" text; its index must be the record of this very
// connection (the placeholder of its continue contact), and that connection has no login
// waiting for its check, else it is ignored. Answers ResumeState, or DisplayText and closes the
// connection. Takes the world lock itself.
void ResumePlayer(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
