#include "server/first_contact.h"

#include <mutex>

#include "core/disk_info.h"
#include "core/game.h"
#include "platform/text.h"
#include "server/admission/new_games.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kNewGame = 1;

// Whether anything in the world still names index k as its player.
bool Referenced(const World& world, int k) {
    for (const GameEntity& general : world.roster)
        if (general.GetOwner() == k) return true;
    for (const auto& column : world.mapGrid)
        for (const MapCell& cell : column)
            if (cell.GetOwner() == k) return true;
    for (const GameEntity& beast : world.beasts)
        if (beast.GetEngagement() == k) return true;
    return false;
}

// A record that never came to anything (no nickname: a contact that never registered, a
// placeholder that never resumed, the slot a resume left) and whose connection has gone; 0
// when there is none. Reusing it keeps a flood of contacts from growing the table.
int ReusableRecord(const World& world) {
    for (int k = 1; k <= world.playerTable.Count(); ++k) {
        const PlayerRecord& record = world.playerTable[k];
        if (record.nickname.empty() && record.clientAddress.empty() && record.generalCount == 0 && !Referenced(world, k))
            return k;
    }
    return 0;
}

// A machine that has a game here, or a connection that may start one. A contact that came to
// nothing (closed before it took a name, or left without a lord) holds nothing.
bool IdentityKnown(const World& world, const std::string& identity) {
    for (const PlayerRecord& record : world.playerTable)
        if (record.identity == identity && !(record.nickname.empty() && record.clientAddress.empty())) return true;
    return false;
}

// The refusal text for this contact, or empty when it is let in.
std::string Refusal(Game& game, const ClientIdentification& contact, const std::string& identity,
                    const std::string& sender) {
    World& world = game.world;
    const std::string title = world.profile.GetTitle();
    const std::string version = world.profile.GetVersion();
    if (Trim(contact.title) != title) return "您的游戏种类与服务器不匹配，请到声弈网下载" + title + version + "！";
    if (Trim(contact.version) != version) return "您的游戏版本与服务器不匹配，请下载并安装使用" + title + version + "！";
    const std::string noLord = "由于该战场暂时没有可以选用的主公人物，因此服务器拒绝您的连接申请。";
    const bool tableFull = world.playerTable.Count() >= world.maxPlayerRecords && ReusableRecord(world) == 0;
    if (contact.kind != kNewGame) return tableFull ? noLord : "";
    if (IdentityKnown(world, identity))
        return "您已连线此服务器，不能再连了！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。";
    if (world.serverState.finalStage == 1)
        return "此服务器的战场已经到了最终的决战阶段，新人无法加入了！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。";
    if (!LordForNewcomer(world, sender) || tableFull) return noLord;
    // Counted here, before the lord is drawn, with the check under the same lock.
    if (!TakeNewGame(game, sender)) return kTooManyNewGames;
    return {};
}

}  // namespace

void HandleFirstContact(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<ClientIdentification> contact = ReadMessage<ClientIdentification>(message);
    if (!contact) return;
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    // A connection is identified once; a second record would stay online after it has gone.
    if (FirstRecordOf(world, sender) != 0) return;
    // Kept as a hash whatever the client sent, so that it still compares after a restore.
    const std::string identity = KeptIdentity(contact->identity);
    const std::string refusal = Refusal(game, *contact, identity, sender);
    if (!refusal.empty()) {
        RefuseAndClose(game, sender, ErrorNotice{refusal});
        return;
    }
    PlayerRecord record = world.playerTemplate;
    if (contact->kind == kNewGame) {
        record.identity = identity;
        record.gold = 500;
        record.joinTime = world.gameClock;
    }
    // Kept for a continuing contact too: a record without a password resumes only from the
    // machine that made it.
    record.contactIdentity = identity;
    int index = ReusableRecord(world);
    if (index == 0) index = world.playerTable.Count() + 1;
    else ForgetPlayerAt(world, index);  // what named the slot's last player does not pass to the newcomer
    record.playerId = index;
    record.clientAddress = sender;
    record.ipAddress = IpAddressOf(sender);
    if (index > world.playerTable.Count()) world.playerTable.Append(std::move(record));
    else world.playerTable[index] = std::move(record);
    game.platform.server.MarkIdentified(sender);
    SendTo(game, sender, IndexAssigned{index});
}

}  // namespace lc
