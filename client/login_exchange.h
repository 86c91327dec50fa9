#pragma once
#include <string_view>

#include "core/game.h"

namespace lc {

// How long the server may take to answer a step of the login (the identification, the nickname,
// the returning player's password). It checks a password and may be busy with many players, so
// this is longer than the wait for its greeting; past it the attempt fails as an unanswered
// connection does.
inline constexpr int kServerReplyMs = 15000;

// A request of the login has gone, and the server's answer is due.
inline bool AwaitsServerAnswer(LoginStep step) {
    return step == LoginStep::Identification || step == LoginStep::Registration || step == LoginStep::ResumeLogin;
}

// The game has begun on this connection (a lord, or a resumed game).
inline bool InGame(LoginStep step) { return step == LoginStep::SecretDue || step == LoginStep::Playing; }

// The client's half of the login. Each handler takes the whole message text as received.

// IdentityRequest "bb" (anything after the code is ignored): answers ClientIdentification,
// "01" with a nickname (a new game), "02" without (continuing); only the connection's first.
void AnswerIdentityRequest(Game& game, std::string_view text);

// IndexAssigned "iidd": stores the index, then registers the nickname or, without one, asks
// for the login of a returning player.
void HandleIndexAssigned(Game& game, std::string_view text);

// The connection is accepted: the sound "linkok", the machine's identity and address, a fresh
// purse, and the server's address kept in config.ini.
void ApplyIndexAssigned(Game& game);

// NicknameTaken "ddname": asks another nickname until it has 2 to 10 bytes and registers it.
void AskAnotherNickname(Game& game, std::string_view text);

// Asks the returning player's nickname and password and sends ResumeLogin.
void PromptResumeLogin(Game& game);

}  // namespace lc
