/*
 * Stores what happens to a player while he is offline and replays it. AppendOfflineEvent writes to
 * the record's list. Both entry points take the world lock and call Replay, which sends the newest
 * non-empty lines under a heading and then resets the list. The query replays only to the
 * connection that owns the index.
 */
#include "server/offline_events.h"

#include <mutex>
#include <vector>

#include "core/game.h"
#include "server/server_send.h"
#include "server/world_query.h"

namespace lc {
namespace {

constexpr size_t kReplayedLines = 20;

bool NothingToTell(const Array1<std::string>& events) {
    for (const std::string& line : events)
        if (!line.empty()) return false;
    return true;
}

void Replay(Game& game, const std::string& replyAddress, int playerIndex) {
    WorldState& world = game.world;
    if (!world.playerTable.Contains(playerIndex)) return;
    PlayerRecord& player = world.playerTable[playerIndex];
    if (NothingToTell(player.offlineEvents)) return;
    // A blank record's empty line (or one left by a writer) is no event.
    std::vector<const std::string*> lines;
    for (const std::string& line : player.offlineEvents)
        if (!line.empty()) lines.push_back(&line);
    std::string text = "以下是在你上次离开战场后最近发生的情况：\r\n";
    // Keeps the newest 20 of the non-empty lines; with 25 of them, the output starts at the sixth.
    const size_t first = lines.size() > kReplayedLines ? lines.size() - kReplayedLines : 0;
    for (size_t k = first; k < lines.size(); ++k) text += *lines[k] + "\r\n";
    // Reset to the player template's list rather than emptied, after the text is built and before
    // it is sent.
    player.offlineEvents = world.playerTemplate.offlineEvents;
    SendTo(game, replyAddress, DisplayText{text});
}

}  // namespace

void AppendOfflineEvent(PlayerRecord& player, std::string line) {
    Array1<std::string>& events = player.offlineEvents;
    // A list of one empty line is overwritten in place, so the placeholder does not take one of
    // the 20 places.
    if (events.Count() == 1 && events[1].empty()) {
        events[1] = std::move(line);
        return;
    }
    // Only the newest lines are ever replayed: older ones need not be kept.
    if (events.Count() >= static_cast<int>(kReplayedLines)) events.RemoveAt(1);
    events.Append(std::move(line));
}

void SendOfflineEvents(Game& game, const std::string& replyAddress, int playerIndex) {
    std::lock_guard lock(game.world.worldMutex);
    Replay(game, replyAddress, playerIndex);
}

void AnswerOfflineEventsQuery(Game& game, const std::string& text, const std::string& sender) {
    const auto query = ReadMessage<OfflineEventsQuery>(text);
    if (!query) return;
    std::lock_guard lock(game.world.worldMutex);
    if (IsSendersIndex(game.world, query->playerIndex, sender)) Replay(game, sender, query->playerIndex);
}

}  // namespace lc
