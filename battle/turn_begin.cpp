#include "battle/turn_begin.h"

#include <optional>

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
    std::optional<int> enemyEnd;
    bool ownFalls = false;
    bool rebuildMenus = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const TurnOutcome& outcome = world.turnOutcome;
        enemyEnd = outcome.enemyEnd;
        ownFalls = outcome.ownFall.has_value();
        world.ownFighter.SetStatus(0);
        world.enemyFighter.SetStatus(0);
        if (!enemyEnd && !ownFalls) {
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
        WorldState& world = game.world;
        TurnOutcome& settled = world.turnOutcome;
        if (!settled.ownFall || settled.reported) return;
        outcome = *settled.ownFall;
        const PlayerRecord& me = world.localPlayer;
        // In a player duel the server settles the fall with both sides.
        if (me.state == 1) {
            fallen = GeneralFallen{me.playerId, me.opponentId, outcome};
            settled.reported = true;
        }
    }
    if (fallen) {
        SendToServer(game, WriteMessage(*fallen));
        return;
    }
    LoseDuel(game, outcome);
}

}  // namespace lc
