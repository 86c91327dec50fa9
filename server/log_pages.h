#pragma once
// Ten-line pages of the news log and the public chat log. Page 0 holds the ten newest lines and
// higher pages go back in time; page -1 holds the ten oldest and lower pages go forward.
#include <string>

#include "platform/array1.h"

namespace lc {

struct Game;
struct WorldState;

// The lines of one page, oldest first, each ended by CR LF; a page past either end of the log
// is clamped to its first or last line, except the page that starts just past the end, which
// is empty. An empty log gives empty pages.
std::string LogPageText(const Array1<std::string>& log, int page);

// The news page; pages 0 and -1 end with the count of generals still free (after the
// final-stage announcement while it holds).
std::string NewsPageText(const WorldState& world, int page);

// Send the page as DisplayText to replyAddress. Take the world lock themselves.
void SendNewsPage(Game& game, const std::string& replyAddress, int page);
void SendChatLogPage(Game& game, const std::string& replyAddress, int page);

}  // namespace lc
