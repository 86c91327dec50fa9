#pragma once
// One running instance of the game, client or server: its world state and the platform
// services it works through.
#include "core/world.h"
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
    std::filesystem::path RunFile(const std::string& name) const { return platform.runFolder / name; }
};

}  // namespace lc
