#pragma once
#include <string_view>

namespace lc {

struct Game;

// The server's small messages, each given the whole message text as received.

// ErrorNotice "aa": the text in a message box, and outside a game in the display box too. A
// refusal of the login ends the attempt (see ShowDisplayText).
void ShowErrorNotice(Game& game, std::string_view text);
// DisplayText "cc": the text replaces the display box's text. As the answer to a step of the
// login it is a refusal: once it is shown the connection ends, whether or not the server keeps
// it, as one the server closes does.
void ShowDisplayText(Game& game, std::string_view text);
// Proclamation "rr": one of the five proclamations; another number is dropped.
void ShowProclamation(Game& game, std::string_view text);
// PlaySound "uu": a sound effect by name; a name that is not a plain file name is dropped.
void PlayServerSound(Game& game, std::string_view text);
// CourtingSuccess "ww": the courted general joins, exhausted, and the server's text is shown.
void ApplyCourtingSuccess(Game& game, std::string_view text);
// ChatLine "xx": a public chat line below the display box's text.
void ShowChatLine(Game& game, std::string_view text);

// True for a sound name the server may ask for: 1 to 32 ASCII letters, digits and "_".
bool IsPlainSoundName(std::string_view name);

}  // namespace lc
