#pragma once
// A new player names himself; a free name gets him his lord (assign_lord.h).
#include <string>
#include <string_view>

namespace lc {

struct Game;

// message: a whole NicknameRegistration "gg" text. Answers ErrorNotice when the connection has
// no record or its record is already named, NicknameTaken when the name is in use or unusable,
// else registers and assigns the lord. Takes the world lock itself, across check and set.
void RegisterNickname(Game& game, std::string_view message, const std::string& sender);

// 2-10 bytes of printable text without a broken character or a space at either end: what fits
// the "%10s" fields that carry it and the one-line lists that show it, and what a snapshot
// brings back as it was.
bool IsUsableNickname(std::string_view nickname);

}  // namespace lc
