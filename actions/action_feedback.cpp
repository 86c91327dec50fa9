/*
 * Plays the feedback sounds of actions and writes action text into the window's display box,
 * moving the focus there; none of these helpers reads or changes the world.
 */
#include "actions/action_feedback.h"

#include "audio/sound_effects.h"
#include "core/game.h"
#include "platform/text.h"

namespace lc {

// Voice 3 with mood "groan" gives "p3_groan".
std::string GeneralVoice(int voice, const std::string& mood) { return "p" + Dec(voice) + "_" + mood; }

void ShowActionText(Game& game, const std::string& text) {
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, text);
    window.SetFocus(Control::DisplayBox);
}

void RefuseWithText(Game& game, const std::string& text) {
    PlaySoundEffect(game, "ban");
    ShowActionText(game, text);
}

void RefuseShortOfGold(Game& game, int voice) {
    PlaySoundEffect(game, "broken");
    PlaySoundEffect(game, GeneralVoice(voice, "surprise"));
}

}  // namespace lc
