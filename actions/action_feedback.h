#pragma once
// How the city actions, the tasks office and the shops tell the player what happened.
// Window thread; called without the world lock held.
#include <string>

namespace lc {

struct Game;

// A general's voice sound: "p" + voice number + "_" + mood ("surprise", "groan", "laugh"...).
std::string GeneralVoice(int voice, const std::string& mood);

// The text replaces the display box's text and the box takes the focus.
void ShowActionText(Game& game, const std::string& text);

// A refusal told with a text: "ban", and the text in the display box, which takes the focus.
void RefuseWithText(Game& game, const std::string& text);

// Too little gold for a general's action: "broken", then his surprised voice; no text.
void RefuseShortOfGold(Game& game, int voice);

}  // namespace lc
