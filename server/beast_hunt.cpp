/*
 * Serves the beast-hunt request. HuntBeast takes the world lock once, checks that the index is the
 * sender's and is playing, then branches: cell (0, 0) goes to SendBeastList, which sells the list,
 * and any other cell goes to StartHunt, which reserves the beast standing there. A beast's
 * engagement holds the index of its hunter, with 0 meaning free. StartHunt reads it and sets it
 * under that same lock.
 */
#include "server/beast_hunt.h"

#include <algorithm>
#include <mutex>

#include "core/game.h"
#include "data/bandit_kind_table.h"
#include "platform/text.h"
#include "server/admission/new_games.h"
#include "server/beasts.h"
#include "server/player_lookup.h"
#include "server/server_send.h"
#include "server/world_query.h"

namespace lc {
namespace {

// With ManyHeadedKind giving 23 + hour mod 3, the many-headed kinds run from 23 to 25, and this
// closes that range.
constexpr int kLastManyHeadedKind = 25;

bool IsManyHeaded(int kind) { return kind >= kFirstManyHeadedKind && kind <= kLastManyHeadedKind; }

void SendBeastList(Game& game, World& world, PlayerRecord& requester) {
    std::string entries;
    for (const GameEntity& beast : world.beasts) {
        // Beasts with a column below 1, or with a negative engagement, are left out of the list.
        if (beast.GetMapX() < 1 || beast.GetEngagement() < 0) continue;
        entries += beast.GetName() + "在" + BeastProvinceName(world, beast.GetMapX(), beast.GetMapY()) + "，";
    }
    // Gold is checked only when there is something to sell, so an empty list is answered for free.
    if (entries.empty()) {
        SendTo(game, requester.clientAddress, DisplayText{"目前没有怪兽需要击杀。"});
        return;
    }
    // With the price at 60, a player with 59 gold is refused, and one with 60 buys the list and is
    // left with 0.
    if (requester.gold < kBeastListPrice) {
        SendTo(game, requester.clientAddress, DisplayText{"你的黄金不足" + Dec(kBeastListPrice) + "两，买不到猛兽的消息。"});
        return;
    }
    requester.gold -= kBeastListPrice;
    SendTo(game, requester.clientAddress,
           BeastList{"现有" + entries + "快去击杀猛兽，获取高额奖励吧！\r\n身为杀怪勇士，20步内，各州县过路费将向你降至最低！"});
}

void StartHunt(Game& game, World& world, int hunterIndex, int x, int y) {
    const std::string& address = world.playerTable[hunterIndex].clientAddress;
    GameEntity* found = nullptr;
    // The first beast found standing on (x, y) is the one hunted.
    for (GameEntity& beast : world.beasts) {
        if (beast.GetMapX() == x && beast.GetMapY() == y) {
            found = &beast;
            break;
        }
    }
    if (!found) {
        SendTo(game, address, DisplayText{"现在这里没有猛兽出没，还是到别处去找找吧！"});
        return;
    }
    // Any nonzero engagement refuses the hunt, whether it is a positive hunter index or a negative
    // value.
    if (found->GetEngagement() != 0) {
        SendTo(game, address, DisplayText{"已经有别的玩家捕杀了这里的怪兽，你还是不要插手了吧！"});
        return;
    }
    // One hunt at a time: a player cannot hold every beast away from the others.
    const bool hunting = std::any_of(world.beasts.begin(), world.beasts.end(),
                                     [&](const GameEntity& beast) { return beast.GetEngagement() == hunterIndex; });
    if (hunting) {
        SendTo(game, address, DisplayText{"你正在捕杀另一只猛兽，不能同时追捕两只！"});
        return;
    }
    int damage = 0;
    // The loop runs before this hunt's engagement is set, so only hunts already under way count.
    // With two such hunts the new hunter meets his beast at 180 damage, and each of the two
    // hunters is sent a 90-damage encounter for his own beast.
    if (IsManyHeaded(found->GetId())) {
        // Every hunt under way weakens the heads together.
        for (const GameEntity& hunted : world.beasts) {
            const int hunter = hunted.GetEngagement();
            if (hunter < 1) continue;
            damage += kSharedBeastDamage;
            // An engagement value is only sent to when it names a player record.
            if (IsPlayerIndex(world, hunter))
                SendTo(game, world.playerTable[hunter].clientAddress, BeastEncounter{hunted.GetId(), kSharedBeastDamage});
        }
    }
    NotePlayed(world, hunterIndex);
    // The engagement is set only after every check has passed, all under one hold of the lock, so
    // a second hunter sees it as taken.
    found->SetEngagement(hunterIndex);
    SendTo(game, address, BeastEncounter{found->GetId(), damage});
}

}  // namespace

void HuntBeast(Game& game, const std::string& sender, int playerIndex, int x, int y) {
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    // Only a player in the game hunts: a bare connection cannot hold beasts away from others.
    if (!IsSendersIndex(world, playerIndex, sender) || !IsPlayingRecord(world, playerIndex)) return;
    // The cell (0, 0) asks for the list rather than a hunt.
    if (x == 0 && y == 0) return SendBeastList(game, world, world.playerTable[playerIndex]);
    StartHunt(game, world, playerIndex, x, y);
}

void HandleBeastHuntRequest(Game& game, const std::string& text, const std::string& sender) {
    if (const auto request = ReadMessage<BeastHuntRequest>(text)) HuntBeast(game, sender, request->playerIndex, request->x, request->y);
}

}  // namespace lc
