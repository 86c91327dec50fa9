#include "server/player_battle.h"

#include <mutex>

#include "core/game.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "server/admission/new_games.h"
#include "server/battle_results.h"
#include "server/opponent_timeout.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

// A few challenges in a row, then one every ten seconds: each puts a prompt before the target.
constexpr int kChallengeBurst = 5;
constexpr double kChallengesPerSecond = 0.1;

// The first record with that nickname; 0 when none. A free slot has no nickname and is never
// named.
int FindByNickname(const World& world, const std::string& nickname) {
    if (nickname.empty()) return 0;
    for (int k = 1; k <= world.playerTable.Count(); ++k)
        if (world.playerTable[k].nickname == nickname) return k;
    return 0;
}

// A forwarded challenge engaged him and named its challenger.
bool IsWaitingForAnswerTo(const PlayerRecord& player, int challenger) {
    return challenger != 0 && IsAwaitingChallengeAnswer(player) && player.opponentId == -challenger;
}

std::string CellName(const World& world, int x, int y) {
    const MapCell* cell = CellAt(world.mapGrid, x, y);
    return cell ? cell->GetName() : std::string();
}

// Both sides become each other's opponents, in a duel fought at the challenged side's cell.
void StartDuel(Game& game, int senderIndex, int namedIndex, int city) {
    World& world = game.world;
    PlayerRecord& sender = world.playerTable[senderIndex];
    PlayerRecord& named = world.playerTable[namedIndex];
    sender.state = 1;
    named.state = 1;
    BeginFight(sender);
    BeginFight(named);
    sender.opponentId = namedIndex;
    named.opponentId = senderIndex;
    HeardFromDuellist(game, senderIndex);
    HeardFromDuellist(game, namedIndex);
    const PlayerRecord& challenged = city >= 1 ? named : sender;
    const int x = challenged.mapX;
    const int y = challenged.mapY;
    sender.cellX = named.cellX = x;
    sender.cellY = named.cellY = y;
    const std::string place = CellName(world, x, y);
    if (city >= 1)
        AppendNews(world, sender.nickname + "对" + named.nickname + "在" + place + "展开了一场城池攻防战！");
    else
        AppendNews(world, named.nickname + "对" + sender.nickname + "在" + place + "展开了一场战役！");
    // Only the defender of a city learns which city he fights for.
    SendTo(game, sender.clientAddress, BattleStart{0, namedIndex, named.nickname});
    SendTo(game, named.clientAddress, BattleStart{city, senderIndex, sender.nickname});
}

}  // namespace

bool IsAwaitingChallengeAnswer(const PlayerRecord& player) { return player.state == 1 && player.opponentId < 0; }

void WithdrawChallengesOf(World& world, int challenger) {
    for (PlayerRecord& record : world.playerTable) {
        if (challenger == 0 || !IsAwaitingChallengeAnswer(record) || record.opponentId != -challenger) continue;
        record.state = 0;
        record.opponentId = 0;
    }
}

void StartPlayerBattle(Game& game, const std::string& sender, const std::string& nickname, std::string_view armyPowerText,
                       bool request, int city) {
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    // Only a player in the game fights: a bare connection is nobody to challenge with.
    int senderIndex = FirstRecordOf(world, sender);
    if (!IsPlayingRecord(world, senderIndex)) senderIndex = 0;
    int namedIndex = FindByNickname(world, nickname);
    if (request && senderIndex != 0 && world.playerTable[senderIndex].state == 1) {
        SendTo(game, sender, DisplayText{"你已在战斗中，不能再挑战别人了！"});
        return;
    }
    // Nobody fights himself; an acceptance must answer the named challenger's own challenge.
    if (namedIndex == senderIndex) namedIndex = 0;
    const bool acceptance = !request && city == 0;
    if (acceptance && senderIndex != 0 && !IsWaitingForAnswerTo(world.playerTable[senderIndex], namedIndex)) namedIndex = 0;
    // Asking drops a truce sign or a hidden stance, and answers a challenge that was waiting.
    if (senderIndex != 0) world.playerTable[senderIndex].state = 0;
    if (senderIndex == 0 || namedIndex == 0) {
        SendTo(game, sender, ErrorNotice{"没有找到对方！"});
        return;
    }
    PlayerRecord& named = world.playerTable[namedIndex];
    if (named.clientAddress.empty()) {
        SendTo(game, sender, DisplayText{"对方已经离开战场。"});
        return;
    }
    if (named.state != 0) {
        SendTo(game, sender, ChallengeBlocked{named.state});
        return;
    }
    if (request) {
        if (!world.playerTable[senderIndex].challengeRate.Take(game.platform.clock.SteadyMs(), kChallengeBurst,
                                                               kChallengesPerSecond)) {
            SendTo(game, sender, DisplayText{"你挑战得太频繁了，请稍后再试！"});
            return;
        }
        NotePlayed(world, senderIndex);
        named.state = 1;  // engaged until he answers
        named.opponentId = -senderIndex;  // whose challenge he may accept
        const PlayerRecord& challenger = world.playerTable[senderIndex];
        SendTo(game, named.clientAddress,
               ChallengeNotice{challenger.mapX, challenger.mapY, ReadNumber(armyPowerText), challenger.nickname});
        return;
    }
    NotePlayed(world, senderIndex);
    StartDuel(game, senderIndex, namedIndex, city);
}

void HandleChallengeRequest(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<ChallengeRequest> challenge = ReadMessage<ChallengeRequest>(message);
    if (challenge) StartPlayerBattle(game, sender, challenge->targetNickname, message.substr(2, 8), true, 0);
}

void HandleChallengeAccept(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<ChallengeAccept> accept = ReadMessage<ChallengeAccept>(message);
    if (accept) StartPlayerBattle(game, sender, accept->challengerNickname, {}, false, 0);
}

}  // namespace lc
