#pragma once
// What happened to a player while he was away (sieges of his cities, desertions, generals
// courted away): written while he is offline, replayed once when he returns.
#include <string>

namespace lc {

struct Game;
struct PlayerRecord;

// Adds one line at the end, keeping only the lines that a replay shows (the oldest goes); a
// blank record's lone empty line is taken by the first event.
void AppendOfflineEvent(PlayerRecord& player, std::string line);

// Sends the player's last 20 offline lines, oldest first, to replyAddress as DisplayText and
// forgets every line; sends nothing when there is nothing to tell. An index outside the player
// table does nothing. Takes the world lock.
void SendOfflineEvents(Game& game, const std::string& replyAddress, int playerIndex);

// The "ffii" row of the world queries: text is the whole message. Only the sender's own
// events are replayed.
void AnswerOfflineEventsQuery(Game& game, const std::string& text, const std::string& sender);

}  // namespace lc
