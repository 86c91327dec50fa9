#include "battle/turn_begin.h"

#include <optional>
#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "battle/lose_duel.h"
#include "battle/peer_battle_relay.h"
#include "battle/skill_menus.h"
#include "battle/turn_upkeep.h"
#include "battle/win_duel.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// The own settled fall as it goes to the server, marked as gone; nothing outside a player duel or
// once it has gone. Hold the lock.
std::optional<GeneralFallen> TakeFallReport(WorldState& world) {
    TurnOutcome& settled = world.turnOutcome;
    const PlayerRecord& me = world.localPlayer;
    if (me.state != 1 || !settled.ownFall || settled.reported) return std::nullopt;
    settled.reported = true;
    return GeneralFallen{me.playerId, me.opponentId, *settled.ownFall};
}

}  // namespace

void BeginNextTurn(Game& game) {
    std::optional<int> enemyEnd, confirmed, peerFall;
    bool ownFalls = false;
    bool rebuildMenus = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        TurnOutcome& outcome = world.turnOutcome;
        outcome.told = true;
        enemyEnd = outcome.enemyEnd;
        ownFalls = outcome.ownFall.has_value();
        confirmed = outcome.confirmedFall;
        peerFall = outcome.peerFall;
        world.ownFighter.SetStatus(0);
        world.enemyFighter.SetStatus(0);
        if (!enemyEnd && !ownFalls && !peerFall) {
            world.ownAction = world.blankEntity.Clone();
            world.enemyAction = world.blankEntity.Clone();
            rebuildMenus = world.profile.GetBattleRound() % 3 == 0;
        }
    }
    if (enemyEnd) {
        WinDuel(game, *enemyEnd);
        return;
    }
    if (ownFalls) {
        ReportOwnFall(game);
        // The server's answer came while the turn was told.
        if (confirmed) LoseDuel(game, *confirmed);
        return;
    }
    // The opponent's general fell in this turn.
    if (peerFall) {
        WinDuel(game, *peerFall);
        return;
    }
    if (rebuildMenus) ArrangeSkills(game);
    ApplyTurnUpkeep(game);
    ShowSkillMenu(game);
    PlaySoundEffect(game, "turnbegin");
    ReplayHeldPeerMove(game);
}

void ReportOwnFall(Game& game) {
    int outcome = 0;
    std::optional<GeneralFallen> fallen;
    {
        std::lock_guard lock(game.world.worldMutex);
        const TurnOutcome& settled = game.world.turnOutcome;
        if (!settled.ownFall || settled.reported) return;
        outcome = *settled.ownFall;
        // In a player duel the server settles the fall with both sides.
        fallen = TakeFallReport(game.world);
    }
    if (fallen) {
        SendToServer(game, WriteMessage(*fallen));
        return;
    }
    LoseDuel(game, outcome);
}

void ReportFinalFall(Game& game) {
    std::vector<std::string> reports;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        // A general who can still try to get away may yet leave the field otherwise.
        if (world.ownFighter.GetStatus() == 0) return;
        const std::optional<GeneralFallen> fallen = TakeFallReport(world);
        if (!fallen) return;
        reports.push_back(WriteMessage(*fallen));
        if (fallen->outcome == 0 && IsCarriedOff(world.ownFighter)) reports.push_back(WriteMessage(CarriedOffReport(world)));
    }
    for (const std::string& report : reports)
        if (!SendToServer(game, report)) return;
}

}  // namespace lc
