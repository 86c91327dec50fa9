#include "audio/music_menu.h"

#include "audio/sound_effects.h"
#include "core/game.h"

namespace lc {
namespace {

void ControlGameMusic(Game& game, int action) { ControlMusic(game.platform.audio, game.platform.runFolder, "", action); }

void ChangeVolume(Game& game, int action) {
    if (!game.platform.window.MenuChecked(kMusicStopMenu)) ControlGameMusic(game, action);
}

}  // namespace

void OnMenuMusicStop(Game& game) {
    WindowModel& window = game.platform.window;
    window.SetMenuChecked(kMusicStopMenu, !window.MenuChecked(kMusicStopMenu));
    ControlGameMusic(game, 1);
}

void OnMenuVolumeUp(Game& game) { ChangeVolume(game, 3); }

void OnMenuVolumeDown(Game& game) { ChangeVolume(game, 4); }

}  // namespace lc
