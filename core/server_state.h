#pragma once
// ServerState: this instance's server. hostName is empty exactly when this instance is not a
// server.
#include <cstdint>
#include <map>
#include <string>

#include "platform/array1.h"

namespace lc {

// Failed resumes under one nickname or from one address.
struct LoginFailures {
    int count = 0;
    int64_t lastFailureMs = 0;
    int64_t blockedUntilMs = 0;

    bool operator==(const LoginFailures&) const = default;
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
    // Keyed "n" + nickname and "a" + IP address.
    std::map<std::string, LoginFailures> loginFailures;

    bool operator==(const ServerState&) const = default;
};

}  // namespace lc
