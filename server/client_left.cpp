#include "server/client_left.h"

#include <algorithm>
#include <mutex>

#include "core/game.h"
#include "server/admission/password_checks.h"
#include "server/battle_results.h"
#include "server/peer_relay.h"
#include "server/player_battle.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kPenaltyWithoutOpponent = 300;

bool IsRosterId(const World& world, int id) { return world.roster.Contains(id); }

// What leaving costs: half the strength of the opponent's general in play, or a flat sum when
// none was recorded. Leaving a tournament match also scores it for the opponent's general,
// gives the leaver's own general his first point if he had none, and ends the match for both.
int LeavePenalty(World& world, const PlayerRecord& leaver) {
    const int opponentGeneral = leaver.opponentGeneral;
    // The id came from a relayed message: one that is no general counts as none.
    if (opponentGeneral <= 0 || !IsRosterId(world, opponentGeneral)) return kPenaltyWithoutOpponent;
    GameEntity& h = world.roster[opponentGeneral];
    if (h.GetEngagement() > 0) {
        h.SetScore(h.GetScore() + 1);
        h.SetEngagement(0);
        const int owner = h.GetOwner();
        if (IsPlayerIndex(world, owner)) {
            const int ownGeneral = world.playerTable[owner].opponentGeneral;
            if (IsRosterId(world, ownGeneral)) {
                GameEntity& g = world.roster[ownGeneral];
                if (g.GetScore() == 0) g.SetScore(1);
                g.SetEngagement(0);
            }
        }
    }
    return (h.GetMaxHp() + h.GetLearning() + h.GetCommand() + h.GetForce() + h.GetStrategy() + 10 * h.GetMoveCount()) / 2;
}

}  // namespace

void OnServerClientLeft(Game& game, const std::string& address) {
    std::lock_guard lock(game.world.worldMutex);
    ForgetWaitingLogin(game, address);
    const int k = FirstRecordOf(game.world, address);
    if (k != 0) PlayerLeft(game, k);  // else refused at first contact, or already cleared
}

void PlayerLeft(Game& game, int k) {
    World& world = game.world;
    PlayerRecord& record = world.playerTable[k];
    record.clientAddress.clear();
    record.lastSeenTime = world.gameClock;
    record.acceptsChat = 1;
    record.askedBy.clear();
    // A challenge that waits for his answer is no battle yet: declining it by leaving costs nothing.
    if (record.state == 5 || (record.state == 1 && !IsAwaitingChallengeAnswer(record))) {
        const int penalty = LeavePenalty(world, record);
        record.gold -= std::min(penalty, record.gold);
    }
    SettleGoingOverOfLeaver(game, k);
    EndDuelWithPlayerGone(game, k);
    record.state = 0;
    WithdrawChallengesOf(world, k);
    if (!record.nickname.empty()) AppendNews(world, record.nickname + "离开了战场。");
    for (GameEntity& beast : world.beasts) {
        if (beast.GetEngagement() == k) {
            beast.SetEngagement(0);
            break;
        }
    }
}

}  // namespace lc
