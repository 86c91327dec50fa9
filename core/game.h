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
    // Settings that a server may change often (the machine's secrets), kept in memory at once and
    // written to their file off the window thread.
    IniWriteBehind iniWriter;
    // The pages of the community site that are loading; last, so that it goes first and a page
    // that arrives late never reaches a world that has gone.
    PageFetcher pages;
    std::filesystem::path RunFile(const std::string& name) const { return platform.runFolder / name; }
};

}  // namespace lc
