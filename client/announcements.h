#pragma once
#include <string>

namespace lc {

struct Game;
struct WorldState;

// "查看游戏公告(&M)": the newest page of the news.
void OnMenuAnnouncements(Game& game);

// The server instance shows its whole news log and its running statistics; a client asks the
// server for news page logPage (ListMode::NewsPages), "ban" in a fight, "busy" while busy.
void ShowAnnouncements(Game& game);

// The server's news text: every news line, then how long it has run, the players online and
// registered and the generals still free. Caller holds the world lock.
std::string ServerNewsText(const WorldState& world);

}  // namespace lc
