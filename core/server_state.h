#pragma once
// ServerState: this instance's server. hostName is empty exactly when this instance is not a
// server.
#include <string>

#include "core/attempt_log.h"
#include "platform/array1.h"

namespace lc {

struct ServerState {
    std::string hostName;
    std::string externalAddress;
    int port = 0;
    int maxPlayers = 0;
    int onlineCount = 0;
    // A blank record's logs hold one empty line each, not none.
    Array1<std::string> newsLog = Array1<std::string>(1);
    Array1<std::string> chatLog = Array1<std::string>(1);
    int spare = 0;
    int finalStage = 0;
    // What clients tried lately, for the server's limits.
    AttemptLog loginFailures;        // failed resumes, by address
    AttemptLog guessesAtNames;       // wrong passwords, by nickname
    AttemptLog networkFirstGuesses;  // the same, by nickname and network
    AttemptLog newGames;             // by address
    AttemptLog passwordChanges;      // by player
    AttemptLog courtings;            // by player
    // Password checks of logins running now (each takes much memory for a moment).
    int passwordChecks = 0;

    bool operator==(const ServerState&) const = default;
};

}  // namespace lc
