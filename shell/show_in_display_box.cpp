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

void AppendToDisplayBox(WindowModel& window, const std::string& line, AppendedLine after) {
    const bool focused = window.Focus() == Control::DisplayBox;
    window.AppendText(Control::DisplayBox, "\r\n" + line);
    if (after == AppendedLine::CaretAtStart) return;
    window.SetCaret(Control::DisplayBox, static_cast<int>(window.Text(Control::DisplayBox).size()));
    if (after == AppendedLine::FocusTaken || (after == AppendedLine::FocusRenewed && focused))
        window.SetFocus(Control::DisplayBox);
}

}  // namespace lc
