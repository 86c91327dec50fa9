#include "battle/turn_begin.h"

#include <algorithm>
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

// The own general at the position of the list (the one in the field as he stands there) as the
// server keeps him, a heal above his maximum gone, with the player's gold.
GeneralCareReport StandingReport(const WorldState& world, int position) {
    const PlayerRecord& me = world.localPlayer;
    const GameEntity& general = position == me.fighterIndex ? world.ownFighter : world.ownGenerals[position];
    return GeneralCareReport{me.playerId, general.GetId(), std::min(general.GetHp(), general.GetMaxHp()),
                             general.GetTroops(), world.profile.GetGold()};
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
    bool playerDuel = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        TurnOutcome& settled = game.world.turnOutcome;
        if (!settled.ownFall) return;
        outcome = *settled.ownFall;
        // In a player duel the server settles the fall with both sides.
        playerDuel = game.world.localPlayer.state == 1;
        // The telling has ended: a loss of heart that no flight undid stands.
        settled.wavers = false;
    }
    if (playerDuel)
        SendOwnFall(game);
    else
        LoseDuel(game, outcome);
}

void SendOwnFall(Game& game) {
    std::optional<std::string> fallen;
    std::string result;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const TurnOutcome& settled = world.turnOutcome;
        if (!settled.ownFall || settled.wavers || settled.reported) return;
        if (const std::optional<GeneralFallen> report = TakeFallReport(world)) fallen = WriteMessage(*report);
        result = WriteMessage(LossReport(world, *settled.ownFall));
    }
    if (fallen && !SendToServer(game, *fallen)) return;
    // Like the report at the end of the duel, its send is not checked.
    game.platform.client.Send(result);
}

void ReportSettledOutcome(Game& game) {
    std::vector<std::string> reports;
    bool fell = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const PlayerRecord& me = world.localPlayer;
        const TurnOutcome& settled = world.turnOutcome;
        if (settled.ownFall && !settled.wavers) {
            fell = true;
        } else if (settled.enemyEnd) {
            reports.push_back(WriteMessage(VictoryReport(world, *settled.enemyEnd)));
        } else {
            reports.push_back(WriteMessage(StandingReport(world, me.fighterIndex)));
            if (settled.wavers)
                reports.push_back(WriteMessage(LostHeartReport{me.playerId, world.ownFighter.GetId(),
                                                               LossReport(world, *settled.ownFall).lostCity}));
        }
        // A troop loss of the own side spills over to the generals beside the one in the field.
        const int area = world.enemyAction.GetArea();
        for (int p = me.fighterIndex - area; p <= me.fighterIndex + area; ++p)
            if (p != me.fighterIndex && world.ownGenerals.Contains(p)) reports.push_back(WriteMessage(StandingReport(world, p)));
    }
    if (fell) SendOwnFall(game);
    // Like the report at the end of the duel, these sends are not checked.
    for (const std::string& report : reports) game.platform.client.Send(report);
}

}  // namespace lc
