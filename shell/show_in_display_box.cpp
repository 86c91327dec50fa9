#include "shell/show_in_display_box.h"

#include "audio/sound_effects.h"
#include "core/game.h"

namespace lc {

void ShowInDisplayBox(Game& game, const std::string& text) {
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, text);
    window.SetFocus(Control::DisplayBox);
    PlaySoundEffect(game, "check");
}

}  // namespace lc
