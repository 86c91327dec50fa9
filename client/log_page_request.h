#pragma once
#include <string>

namespace lc {

struct Game;
struct WorldState;

// The news or the chat log. The server instance, which holds the whole log, shows serverText
// in the display box, caret at the end (the newest lines in view), with the sound "check". A
// client asks the server for page logPage: refused outside a game (see RefusedOutsideGame),
// "ban" in a fight, "busy" while the busy counter runs; otherwise both list boxes rest, the display box's paging keys take over (pagesMode:
// ListMode::NewsPages or ListMode::ChatPages), busy := 2 and pageRequest(logPage) goes out (a
// failed send shows the connection failure). Called without the world lock held.
void ShowLogOrRequestPage(Game& game, std::string (*serverText)(const WorldState&), int pagesMode,
                          std::string (*pageRequest)(int page));

}  // namespace lc
