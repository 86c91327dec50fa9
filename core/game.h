#pragma once
// One running instance of the game, client or server: its world state and the platform
// services it works through.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/world.h"
#include "platform/http.h"
#include "platform/ini_write_behind.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace lc {

// Where this client's login stands on its connection. The server's answer to a step is taken only
// while that step waits for it: the same words at another time (before, after, in a running game)
// are a stranger's, and change nothing.
enum class LoginStep {
    None,            // no connection being logged in, and no game on one
    Greeting,        // connecting: the server's greeting is due
    Identification,  // the client has said who it is: its player index is due
    Registration,    // a nickname has gone: a lord, or word that the nickname is taken, is due
    Boxes,           // the player is at a box of the login: nothing is due from the server
    ResumeLogin,     // a returning player's nickname and password have gone: his game is due
    SecretDue,       // the game has begun on this connection: the machine's secret for it is due
    Playing,         // the game has begun, and its secret has come
};

struct Game {
    explicit Game(Platform& platform);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform& platform;
    Random15 random;  // before the world: the world's teardown awaits threads that may draw
    World world;
    // What the client does to its world when the connection to the server is lost, beyond
    // the shell's own failure text (it ends a running duel without a result). Set by the client
    // shell; the world lock is held while it runs.
    std::function<void(WorldState&)> connectionLost;
    // When the server's last message was its own words (an error box or a text): the clock's
    // SteadyMs as they came. Any other message clears it.
    std::optional<int64_t> serverWordsAtMs;
    // The server closed the connection right after its own words: those say why, and the client
    // guesses nothing of its own. Decided as the connection is lost, and kept since.
    bool serverSaidWhy = false;
    LoginStep loginStep = LoginStep::None;
    // Settings that a server may change often (the machine's secrets), kept in memory at once and
    // written to their file off the window thread.
    IniWriteBehind iniWriter;
    // The pages of the community site that are loading; last, so that it goes first and a page
    // that arrives late never reaches a world that has gone.
    PageFetcher pages;
    std::filesystem::path RunFile(const std::string& name) const { return platform.runFolder / name; }
};

}  // namespace lc
