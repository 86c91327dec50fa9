#include "server/world_query.h"

#include <optional>

#include "core/game.h"
#include "protocol/wire_messages.h"
#include "server/admission/new_games.h"
#include "server/battlefield_search.h"
#include "server/beast_hunt.h"
#include "server/city_description.h"
#include "server/city_siege.h"
#include "server/log_pages.h"
#include "server/look_and_move.h"
#include "server/offline_events.h"
#include "server/peer_relay.h"
#include "server/player_list.h"
#include "server/talent_list.h"
#include "server/tournaments.h"

namespace lc {
namespace {

// text is the whole message, "ff" included, as the catalogue reads it.
using Handler = void (*)(Game& game, const std::string& text, const std::string& sender);

void ListPlayers(Game& game, const std::string& text, const std::string& sender) {
    if (ReadMessage<PlayerListQuery>(text)) SendPlayerList(game, sender);
}

// The refuser is free again; the challenger (the first record with that nickname) is told.
void RefuseChallenge(Game& game, const std::string& text, const std::string& sender) {
    const auto refusal = ReadMessage<ChallengeRefusal>(text);
    if (!refusal) return;
    std::string challengerAddress;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        if (!IsSendersIndex(world, refusal->refuserIndex, sender)) return;
        PlayerRecord& refuser = world.playerTable[refusal->refuserIndex];
        refuser.state = 0;
        // Only the player whose challenge is pending hears of the refusal: a refusal cannot be
        // sent to anyone the refuser names.
        for (int k = 1; k <= world.playerTable.Count(); ++k) {
            if (world.playerTable[k].nickname != refusal->challengerNickname) continue;
            if (refuser.opponentId == -k) {
                challengerAddress = world.playerTable[k].clientAddress;
                refuser.opponentId = 0;
            }
            break;
        }
    }
    if (!challengerAddress.empty())
        game.platform.server.Send(challengerAddress, WriteMessage(DisplayText{"对方拒绝了你的挑战。"}));
}

void NewsPage(Game& game, const std::string& text, const std::string& sender) {
    if (const auto query = ReadMessage<NewsPageQuery>(text)) SendNewsPage(game, sender, query->page);
}

void ChatPage(Game& game, const std::string& text, const std::string& sender) {
    if (const auto query = ReadMessage<ChatLogPageQuery>(text)) SendChatLogPage(game, sender, query->page);
}

bool SenderOwns(Game& game, int index, const std::string& sender) {
    std::lock_guard lock(game.world.worldMutex);
    return IsSendersIndex(game.world, index, sender);
}

void LookAtCell(Game& game, const std::string& text, const std::string& sender) {
    const auto look = ReadMessage<CellLookQuery>(text);
    if (look && SenderOwns(game, look->playerIndex, sender))
        LookOrMoveToSquare(game, sender, 0, look->x * 10 + look->y, false, 0, 0);
}

void MoveToCell(Game& game, const std::string& text, const std::string& sender) {
    const auto move = ReadMessage<MoveRequest>(text);
    if (!move) return;
    {
        std::lock_guard lock(game.world.worldMutex);
        if (!IsSendersIndex(game.world, move->playerIndex, sender)) return;
    }
    LookOrMoveToSquare(game, sender, move->playerIndex, move->x * 10 + move->y, true, move->cheapToll, move->armyPower);
}

// The watched player's client answers the watcher itself, through the peer relay.
void WatchBattle(Game& game, const std::string& text, const std::string& sender) {
    const auto watch = ReadMessage<WatchRequest>(text);
    if (!watch) return;
    std::string targetAddress;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (!IsSendersIndex(world, watch->watcherIndex, sender) || !world.playerTable.Contains(watch->watchedIndex))
            return;
        targetAddress = world.playerTable[watch->watchedIndex].clientAddress;
        // A question relayed to a player, as a record query is.
        if (targetAddress.empty() || !TakeRelayTurn(game, watch->watcherIndex, kQuestionCost)) return;
        ExpectPeerAnswer(world, watch->watcherIndex, watch->watchedIndex);
    }
    game.platform.server.SendDroppable(targetAddress, WriteMessage(WatchRequestNotice{watch->watcherIndex}));
}

struct Route {
    std::string_view subCode;
    Handler handle;
};

constexpr Route kRoutes[] = {
    {"hh", ListPlayers},  // PlayerListQuery
    {"aa", RefuseChallenge},  // ChallengeRefusal
    {"bb", NewsPage},  // NewsPageQuery
    {"ll", ChatPage},  // ChatLogPageQuery
    {"cc", LookAtCell},  // CellLookQuery
    {"dd", MoveToCell},  // MoveRequest
    {"mm", WatchBattle},  // WatchRequest
    {"PP", HandleBeastHuntRequest},  // BeastHuntRequest
    {"nn", EnterTournament},  // TournamentEntryRequest
    {"oo", ChallengeArenaChampion},  // ArenaChallengeRequest
    {"ee", AnswerCityAttack},  // CityAttackRequest
    {"ff", AnswerCityDescriptionQuery},  // CityDescriptionQuery
    {"gg", AnswerTalentListQuery},  // TalentListQuery
    {"ii", AnswerOfflineEventsQuery},  // OfflineEventsQuery
    {"jj", AnswerBattlefieldSearch},  // BattlefieldSearchRequest
};

}  // namespace

bool IsSendersIndex(const WorldState& world, int index, const std::string& sender) {
    return world.playerTable.Contains(index) && !sender.empty() && world.playerTable[index].clientAddress == sender;
}

void DispatchWorldQuery(Game& game, std::string_view body, const std::string& sender) {
    const std::string_view subCode = body.substr(0, 2);
    for (const Route& route : kRoutes) {
        if (route.subCode == subCode) {
            route.handle(game, "ff" + std::string(body), sender);
            return;
        }
    }
}

}  // namespace lc
