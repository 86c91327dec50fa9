#pragma once
#include <string_view>

namespace lc {

struct Game;

// The server's small messages, each given the whole message text as received.

// ErrorNotice "aa": the text in a message box.
void ShowErrorNotice(Game& game, std::string_view text);
// DisplayText "cc": the text replaces the display box's text.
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
