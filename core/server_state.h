#pragma once
// ServerState: this instance's server. hostName is empty exactly when this instance is not a
// server.
#include <cstdint>
#include <string>
#include <vector>

#include "core/attempt_log.h"
#include "core/turn_queue.h"
#include "platform/array1.h"

namespace lc {

struct Game;

// A login whose password waits for its check (server/admission/password_checks.h).
struct WaitingLogin {
    std::string sender;         // the connection it came on
    int placeholder = 0;        // the record of that connection's continuing contact
    std::string nicknameField;  // as the client padded it
    std::string password;
    std::string secret;  // the machine's secret it came with, if any
    std::string hash;    // the stored hash it is checked against
    bool ownMachine = false;  // the secret was one of the player's machines' when it arrived
    int64_t arrivedMs = 0;
    // What follows the check; runs with the world lock held.
    void (*finish)(Game& game, const WaitingLogin& login, bool matches) = nullptr;

    bool operator==(const WaitingLogin&) const = default;
};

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
    // Logins waiting for their password checks in two lanes that take turns, those with a secret
    // of their player's machines in turn by player, the others in turn by network
    // (server/admission/password_checks.h): the lane next taken from, and the network of the
    // login taken last; the logins being checked now; the threads that check (each check takes
    // much memory).
    TurnQueue<WaitingLogin, 2> waitingLogins;
    size_t nextLoginLane = 0;
    std::string lastLoginNetwork;
    std::vector<WaitingLogin> loginsInCheck;
    int passwordCheckers = 0;

    bool operator==(const ServerState&) const = default;
};

}  // namespace lc
