#include "core/game.h"

namespace lc {

Game::Game(Platform& platform)
    : platform(platform), random(static_cast<uint32_t>(platform.clock.SteadyMs())) {
    ConstructGlobals(world, platform.makeSoundDevice ? platform.makeSoundDevice() : nullptr);
}

}  // namespace lc
