#include "battle/turn_outcome.h"

#include "audio/sound_effects.h"
#include "battle/turn_begin.h"
#include "core/game.h"
#include "roster/general_table.h"

namespace lc {
namespace {

constexpr int kTaskWantedMan = 6;
constexpr int kStatusFleeing = 4;
constexpr int kStatusCarriedOff = 5;

// A general beaten down in a player duel is taken alive when the victor's standing outweighs his
// loyalty, else killed; in a task or hunt battle, or a tournament match, he is beaten.
int FallenOutcome(const WorldState& world, Random15& random) {
    const GameEntity& own = world.ownFighter;
    const GameEntity& enemy = world.enemyFighter;
    const int id = own.GetId();
    if (world.localPlayer.state != 1 || own.GetEngagement() != 0) return -id;
    const int pull = enemy.GetPrestige() + (enemy.GetId() == own.GetCompanion() ? 100 : 0);
    const int hold = own.GetLoyalty() + random.Range(0, own.GetFaction() == enemy.GetFaction() ? 50 : 100);
    return pull > hold ? id : -id;
}

// Hit in a duel against a player, a general who is no lord may lose heart and go over.
bool LosesHeart(const WorldState& world, Random15& random) {
    const PlayerRecord& me = world.localPlayer;
    const GameEntity& own = world.ownFighter;
    const GameEntity& enemy = world.enemyFighter;
    if (me.state != 1 || own.GetEngagement() != 0 || IsLordInPlay(own) || me.lastDamage >= 0) return false;
    const bool bond = own.GetCompanion() == enemy.GetId();
    return own.GetHp() + own.GetTroops() / 100 + own.GetLoyalty() < random.Range(1, bond ? 125 : 100) &&
           own.GetLoyalty() <= enemy.GetPrestige() + random.Range(0, bond ? 140 : 40) - 20;
}

}  // namespace

void SettleTurnOutcome(WorldState& world, Random15& random) {
    TurnOutcome& outcome = world.turnOutcome;
    outcome = TurnOutcome{};
    outcome.ownActionCategory = world.ownAction.GetCategory();
    const GameEntity& own = world.ownFighter;
    const GameEntity& enemy = world.enemyFighter;
    const bool computerBattle = world.localPlayer.state == 5;
    if (computerBattle && enemy.GetHp() <= 0) {
        outcome.enemyEnd = -enemy.GetId();
        return;
    }
    // A wanted man may slip away from the fourth turn on, when he is quick enough.
    if (world.profile.GetBattleRound() > 3 && computerBattle && world.currentTask.GetKindCode() == kTaskWantedMan &&
        random.Range(1, enemy.GetSpeed()) >= 25) {
        outcome.enemyEnd = 0;
        return;
    }
    // A lord brought to 0 HP outside the ring is carried off by his troops: he retreats.
    if (own.GetEngagement() == 0 && own.GetStatus() == kStatusCarriedOff) {
        outcome.ownFall = 0;
        return;
    }
    if (own.GetHp() < 1) {
        outcome.ownFall = FallenOutcome(world, random);
        return;
    }
    if (LosesHeart(world, random)) {
        outcome.ownFall = own.GetId();
        outcome.wavers = true;
    }
}

void AttemptFlight(Game& game) {
    bool tries = false;
    bool decided = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        GameEntity& own = world.ownFighter;
        TurnOutcome& outcome = world.turnOutcome;
        // An unhurt general who is still in the field may try; so may one who has lost heart, as
        // the flight is drawn before that counts. One whose fall has gone to the server may not.
        if (own.GetStatus() == 0 && (!outcome.ownFall || outcome.wavers)) {
            own.SetStatus(kStatusFleeing);
            tries = true;
            const bool away = !outcome.enemyEnd && !outcome.peerFall && own.GetEngagement() == 0 &&
                              game.random.Range(1, 200) < own.GetSpeed();
            if (away) outcome.ownFall = 0;
            // What the flight leaves stands at once: his getting away, or his loss of heart.
            decided = away || outcome.wavers;
            outcome.wavers = false;
        }
    }
    PlaySoundEffect(game, tries ? "escpre" : "ban");
    if (decided) SendOwnFall(game);
}

}  // namespace lc
