#include "battle/peer_battle_relay.h"

#include "audio/sound_effects.h"
#include "battle/battle_setup.h"
#include "battle/resolve_turn.h"
#include "battle/use_battle_move.h"
#include "battle/withdrawal.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/action_rules.h"
#include "data/table_lookup.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kBattlePeriodMs = 1000;

// A city duel in which no own general garrisons the city at stake cannot be fought.
bool NoDefenderAtStake(const WorldState& world) {
    const PlayerRecord& self = world.localPlayer;
    if (self.battleCityX <= 0) return false;
    for (const GameEntity& general : world.ownGenerals) {
        if (general.GetMapX() == self.battleCityX && general.GetMapY() == self.battleCityY) return false;
    }
    return true;
}

}  // namespace

void ReceiveFieldGeneral(Game& game, std::string_view text) {
    const ReadResult<FieldGeneral> field = ReadRelayed<FieldGeneral>(text);
    if (!field) return;
    World& world = game.world;
    bool withdraw = false, fighterOut = false;
    std::string warCry;
    int faction = 0;
    {
        std::lock_guard lock(world.worldMutex);
        PlayerRecord& self = world.localPlayer;
        // Only the opponent of a running duel fields a general here.
        if (self.state != 1 || field->senderIndex != self.opponentId) return;
        const GameEntity* enemy = FindById(world.roster, field->general);
        if (!enemy) return;
        withdraw = NoDefenderAtStake(world);
        if (!withdraw) {
            self.opponentGeneral = field->general;
            world.profile.SetBattleRound(0);
            world.heldPeerMove.clear();
            world.enemyFighter = enemy->Clone();
            warCry = WarCry(*enemy);
            self.lastActionTime = world.gameClock;
            fighterOut = world.ownFighter.GetId() != 0;
            faction = world.ownFighter.GetFaction();
        }
    }
    if (withdraw) {
        WithdrawFromBattle(game, 1);
        return;
    }
    PlaySoundEffect(game, "challenge");
    PlaySoundEffect(game, warCry);
    game.platform.timer.SetPeriod(kBattlePeriodMs);
    if (!fighterOut) return;
    OpenTurnMenus(game);
    PlayMusic(game, "combat" + Dec(faction));
}

void ReceiveBattleMove(Game& game, std::string_view text) {
    const ReadResult<BattleMove> move = ReadRelayed<BattleMove>(text);
    if (!move) return;
    World& world = game.world;
    bool resolve;
    {
        std::lock_guard lock(world.worldMutex);
        PlayerRecord& self = world.localPlayer;
        if (self.state != 1 || move->senderIndex != self.opponentId) return;
        // His client may end its staging of the last turn earlier than this one, and he may
        // answer at once: the move belongs to the next turn, which is not open here yet.
        if (world.listMode == ListMode::TurnRunning) {
            if (world.heldPeerMove.empty()) world.heldPeerMove = std::string(text);
            return;
        }
        const ActionTables tables{world.moveTable, world.skillTable, world.itemTable, world.beastAttackTable};
        const GameEntity* action = FindAction(tables, move->actionKind, move->actionId);
        const GameEntity* weapon = FindById(world.weaponTable, move->weapon);
        const GameEntity* armour = FindById(world.armourTable, move->armour);
        if (!action || !weapon || !armour) return;
        int power = move->power;
        const bool reachable = power <= PeakActionPower(world, world.enemyFighter, weapon, *action) &&
                               power >= LowestActionPower(world, world.enemyFighter, weapon, *action);
        if (!reachable && world.moveTable.Contains(1)) {
            action = &world.moveTable[1];
            power = 0;
        }
        self.opponentAction = action->GetId();
        world.enemyWeapon = weapon->Clone();
        world.enemyArmour = armour->Clone();
        world.enemyAction = action->Clone();
        self.opponentPower = power;
        resolve = world.ownAction.GetId() > 0;
    }
    if (resolve) ResolveTurn(game);
}

void ReplayHeldPeerMove(Game& game) {
    std::string held;
    {
        std::lock_guard lock(game.world.worldMutex);
        held.swap(game.world.heldPeerMove);
    }
    if (!held.empty()) ReceiveBattleMove(game, held);
}

}  // namespace lc
