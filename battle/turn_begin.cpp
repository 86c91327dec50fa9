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
namespace {

constexpr int kTaskWantedMan = 6;
constexpr int kStatusFleeing = 4;
constexpr int kStatusCarriedOff = 5;
constexpr int kLordInPlay = 1;

// What the checks decided.
enum class TurnStart { NextTurn, EnemyDead, EnemyEscapes, OwnLeaves, OwnFalls };

TurnStart CheckTurnStart(WorldState& world, Random15& random) {
    const PlayerRecord& me = world.localPlayer;
    GameEntity& own = world.ownFighter;
    GameEntity& enemy = world.enemyFighter;
    const bool computerBattle = me.state == 5;
    if (computerBattle && enemy.GetHp() <= 0) return TurnStart::EnemyDead;
    // A wanted man may slip away from the fourth turn on, when he is quick enough.
    if (world.profile.GetBattleRound() > 3 && computerBattle && enemy.GetHp() > 0 &&
        world.currentTask.GetKindCode() == kTaskWantedMan && random.Range(1, enemy.GetSpeed()) >= 25)
        return TurnStart::EnemyEscapes;
    const bool inMatch = own.GetEngagement() != 0;
    if (!inMatch && ((own.GetStatus() == kStatusFleeing && random.Range(1, 200) < own.GetSpeed()) ||
                     own.GetStatus() == kStatusCarriedOff))
        return TurnStart::OwnLeaves;
    own.SetStatus(0);
    enemy.SetStatus(0);
    if (own.GetHp() < 1) return TurnStart::OwnFalls;
    // Hit in a duel against a player, a general who is no lord may lose heart and go over.
    if (me.state == 1 && !inMatch && own.GetCategory() != kLordInPlay && me.lastDamage < 0) {
        const bool bond = own.GetCompanion() == enemy.GetId();
        if (own.GetHp() + own.GetTroops() / 100 + own.GetLoyalty() < random.Range(1, bond ? 125 : 100) &&
            own.GetLoyalty() <= enemy.GetPrestige() + random.Range(0, bond ? 140 : 40) - 20)
            return TurnStart::OwnFalls;
    }
    return TurnStart::NextTurn;
}

}  // namespace

void BeginNextTurn(Game& game) {
    TurnStart start;
    int enemyId = 0;
    bool rebuildMenus = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        start = CheckTurnStart(world, game.random);
        enemyId = world.enemyFighter.GetId();
        if (start == TurnStart::NextTurn) {
            world.ownAction = world.blankEntity.Clone();
            world.enemyAction = world.blankEntity.Clone();
            rebuildMenus = world.profile.GetBattleRound() % 3 == 0;
        }
    }
    switch (start) {
        case TurnStart::EnemyDead:
            WinDuel(game, -enemyId);
            return;
        case TurnStart::EnemyEscapes:
            WinDuel(game, 0);
            return;
        case TurnStart::OwnLeaves:
            ResolveOwnGeneralFall(game, 1);
            return;
        case TurnStart::OwnFalls:
            ResolveOwnGeneralFall(game, 0);
            return;
        case TurnStart::NextTurn:
            break;
    }
    if (rebuildMenus) ArrangeSkills(game);
    ApplyTurnUpkeep(game);
    ShowSkillMenu(game);
    PlaySoundEffect(game, "turnbegin");
    ReplayHeldPeerMove(game);
}

void ResolveOwnGeneralFall(Game& game, int forced) {
    int outcome = 0;
    std::optional<GeneralFallen> fallen;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const PlayerRecord& me = world.localPlayer;
        const GameEntity& own = world.ownFighter;
        const GameEntity& enemy = world.enemyFighter;
        const int id = own.GetId();
        if (forced == 1) {
            outcome = 0;
        } else if (me.state == 1 && own.GetEngagement() == 0) {
            if (own.GetHp() > 0) {
                outcome = id;  // lost heart: goes over
            } else {
                // Beaten down: taken alive when the victor's standing outweighs his loyalty.
                const int pull = enemy.GetPrestige() + (enemy.GetId() == own.GetCompanion() ? 100 : 0);
                const int hold = own.GetLoyalty() + game.random.Range(0, own.GetFaction() == enemy.GetFaction() ? 50 : 100);
                outcome = pull > hold ? id : -id;
            }
        } else {
            outcome = -id;
        }
        // In a player duel the server settles the fall with both sides.
        if (me.state == 1) {
            fallen = GeneralFallen{me.playerId, me.opponentId, outcome};
            world.reportedFall = outcome;
        }
    }
    if (fallen) {
        SendToServer(game, WriteMessage(*fallen));
        return;
    }
    LoseDuel(game, outcome);
}

}  // namespace lc
