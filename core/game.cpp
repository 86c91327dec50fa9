#include "core/game.h"

#include "audio/sound_effects.h"

namespace lc {

Game::Game(Platform& platform)
    : platform(platform), random(static_cast<uint32_t>(platform.clock.SteadyMs())) {
    ConstructGlobals(world, platform.makeSoundDevice ? platform.makeSoundDevice() : nullptr);
}

void Game::PlaySoundEffect(const std::string& name) { lc::PlaySoundEffect(platform.audio, platform.runFolder, name); }

void Game::PlayMusic(const std::string& name) {
    lc::PlayMusic(platform.audio, platform.runFolder, name, platform.window.MenuChecked("停止(&P)"));
}

}  // namespace lc
