#pragma once
// Public chat: a line posted by a player goes into the server's chat log and out to every other
// online player who takes public chat and is not fighting.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// How many lines one player may post: a few at once, then one a second, faster than anyone types.
inline constexpr int kChatBurst = 10;
inline constexpr double kChatLinesPerSecond = 1;

// line: nickname + "说：" + text, as posted after "xx". Accepted only from a connection of a
// named player whose nickname begins the line, with at most 60 bytes of one-line text, and
// within his allowance of lines. Takes the world lock itself.
void BroadcastChat(Game& game, const std::string& sender, std::string_view line);

// The hand-over of a ChatPost "xx": the line goes out on the message's own worker, so the lines
// of one player keep their order.
void HandOverChat(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
