#pragma once
// The older names of the world actions' refusals and voice sounds; they are the ones of
// action_feedback.h.
#include <string>
#include <string_view>

#include "actions/action_feedback.h"

namespace lc {

// "p" + voice number + "_" + mood, e.g. VoiceSound(12, "hey") = "p12_hey".
inline std::string VoiceSound(int voice, std::string_view mood) { return GeneralVoice(voice, std::string(mood)); }

// The text replaces the display box's text and the box takes the focus.
inline void ShowAndFocus(Game& game, const std::string& text) { ShowActionText(game, text); }

// Too little gold for a general's action: "broken", then that general's surprised voice; no text.
inline void RefuseForGold(Game& game, int voice) { RefuseShortOfGold(game, voice); }

}  // namespace lc
