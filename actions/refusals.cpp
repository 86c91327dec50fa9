/*
 * Refusals of world actions: each plays the sound "ban" or "broken" and, where there is text, sets
 * the display box's text and gives it the focus.
 */
#include "actions/refusals.h"

#include "audio/sound_effects.h"
#include "core/game.h"

namespace lc {

std::string VoiceSound(int voice, std::string_view mood) {
    return "p" + std::to_string(voice) + "_" + std::string(mood);
}

void ShowAndFocus(Game& game, const std::string& text) {
    game.platform.window.SetText(Control::DisplayBox, text);
    game.platform.window.SetFocus(Control::DisplayBox);
}

void RefuseWithText(Game& game, const std::string& text) {
    PlaySoundEffect(game, "ban");
    ShowAndFocus(game, text);
}

// The general's surprised voice follows "broken"; the display box is left as it was.
void RefuseForGold(Game& game, int voice) {
    PlaySoundEffect(game, "broken");
    PlaySoundEffect(game, VoiceSound(voice, "surprise"));
}

}  // namespace lc
