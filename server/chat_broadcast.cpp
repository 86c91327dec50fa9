#include "server/chat_broadcast.h"

#include <mutex>

#include "core/game.h"
#include "platform/text.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr std::string_view kSaid = "说：";
constexpr size_t kMaxChatText = 60;

bool IsOneLine(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

bool ReceivesChat(const PlayerRecord& record, const std::string& sender) {
    return !record.nickname.empty() && !record.clientAddress.empty() && record.clientAddress != sender &&
           record.state != 1 && record.state != 5 && record.acceptsChat == 1;
}

}  // namespace

void BroadcastChat(Game& game, const std::string& sender, std::string_view line) {
    const int said = GbkFind(line, kSaid);
    if (said == 0) return;
    const std::string name(line.substr(0, static_cast<size_t>(said - 1)));
    const std::string_view text = line.substr(static_cast<size_t>(said - 1) + kSaid.size());
    if (text.size() > kMaxChatText || !IsOneLine(line)) return;
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    const int k = FirstRecordOf(world, sender);
    if (k == 0 || world.playerTable[k].nickname.empty() || world.playerTable[k].nickname != name) return;
    // A flood of lines costs the flooder his lines, and nobody else anything: what goes past his
    // allowance is dropped, and a listener who has much unread misses a line (it stays in the
    // log) rather than be closed.
    if (!world.playerTable[k].chatRate.Take(game.platform.clock.SteadyMs(), kChatBurst, kChatLinesPerSecond)) return;
    AppendChat(world, std::string(line));
    const std::string chatLine = WriteMessage(ChatLine{std::string(line)});
    for (const PlayerRecord& record : world.playerTable)
        if (ReceivesChat(record, sender)) game.platform.server.SendDroppable(record.clientAddress, chatLine);
}

void HandOverChat(Game& game, std::string_view message, const std::string& sender) {
    if (const ReadResult<ChatPost> post = ReadMessage<ChatPost>(message)) BroadcastChat(game, sender, post->line);
}

}  // namespace lc
