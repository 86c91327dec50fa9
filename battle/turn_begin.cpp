#include "battle/turn_begin.h"

#include <optional>
#include <string>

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
    bool playerDuel = false;
    std::optional<GeneralFallen> fallen;
    {
        std::lock_guard lock(game.world.worldMutex);
        const std::optional<int> ownFall = game.world.turnOutcome.ownFall;
        if (!ownFall) return;
        outcome = *ownFall;
        // In a player duel the server settles the fall with both sides.
        playerDuel = game.world.localPlayer.state == 1;
        fallen = TakeFallReport(game.world);
    }
    if (!playerDuel)
        LoseDuel(game, outcome);
    else if (fallen)
        SendToServer(game, WriteMessage(*fallen));
}

void ReportSettledOutcome(Game& game) {
    std::optional<std::string> fallen;
    std::string result;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const TurnOutcome& settled = world.turnOutcome;
        if (settled.ownFall) {
            if (const std::optional<GeneralFallen> report = TakeFallReport(world)) fallen = WriteMessage(*report);
            result = WriteMessage(LossReport(world, *settled.ownFall));
        } else if (settled.enemyEnd) {
            result = WriteMessage(VictoryReport(world, *settled.enemyEnd));
        } else {
            return;
        }
    }
    if (fallen && !SendToServer(game, *fallen)) return;
    // Like the report at the end of the duel, its send is not checked.
    game.platform.client.Send(result);
}

}  // namespace lc
