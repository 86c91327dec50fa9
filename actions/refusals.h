#pragma once
// The ways a world action tells the player no, and a general's voice sounds.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// "p" + voice number + "_" + mood, e.g. VoiceSound(12, "hey") = "p12_hey".
std::string VoiceSound(int voice, std::string_view mood);

// The text replaces the display box's text and the box takes the focus.
void ShowAndFocus(Game& game, const std::string& text);

// The sound "ban", then the text as the display box's whole text, focused.
void RefuseWithText(Game& game, const std::string& text);

// Too little gold for a general's action: "broken", then that general's surprised voice; no text.
void RefuseForGold(Game& game, int voice);

}  // namespace lc
