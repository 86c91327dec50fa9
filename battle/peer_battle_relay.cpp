#include "battle/peer_battle_relay.h"

#include <limits>
#include <optional>

#include "audio/sound_effects.h"
#include "battle/battle_setup.h"
#include "battle/resolve_turn.h"
#include "battle/use_battle_move.h"
#include "battle/withdrawal.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/action_rules.h"
#include "data/item_table.h"
#include "data/move_table.h"
#include "data/shop_stock.h"
#include "data/skill_table.h"
#include "data/table_lookup.h"
#include "data/weapon_table.h"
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

// A piece of equipment that a shop sells (levels 1 to 5) or a smith makes (it has a recipe).
bool SoldOrMade(const GameEntity& piece) {
    return (piece.GetLevel() >= 1 && piece.GetLevel() <= kHighestShopLevel) || piece.GetSkillCount() > 0;
}

// This client knows the peer's general as his roster record, with the weapon and armour he came
// with. Since then he may have bought or had made others, but a weapon only of the class of his.
bool CanHoldWeapon(const WorldState& world, const GameEntity& general, const GameEntity& weapon) {
    if (weapon.GetId() == general.GetWeaponAt(1)) return true;
    const GameEntity* own = FindById(world.weaponTable, general.GetWeaponAt(1));
    return own && CanBuyWeapon(*own, weapon) && SoldOrMade(weapon);
}

bool CanWearArmour(const GameEntity& general, const GameEntity& armour) {
    return armour.GetId() == general.GetArmourAt(1) || SoldOrMade(armour);
}

// Whether the general's menu can offer the action while he holds that weapon and armour: a move
// whose needs he meets, one of his special skills, the city-defence entries, a combination art
// that his equipment and his moves allow, or any item (the coin shop sells them to everyone).
// A beast's attack is never a player's.
bool CanBeOffered(const WorldState& world, const GameEntity& general, const GameEntity& weapon,
                  const GameEntity& armour, int kind, const GameEntity& action) {
    const auto canUseMove = [&](int id) {
        const GameEntity* m = FindById(world.moveTable, id);
        return m && (id == 1 || MeetsActionRequirements(general, weapon.GetSeries(), *m));
    };
    switch (kind) {
        case kMoveKindCode: return canUseMove(action.GetId());
        case kItemKindCode: return true;
        case kSkillKindCode: {
            if (action.GetKeyItemCount() >= 1) {
                if (weapon.GetLevel() < action.GetWeaponAt(1) || armour.GetLevel() < action.GetArmourAt(1)) return false;
                for (int i = 1; i <= action.GetSkillCount(); ++i)
                    if (!canUseMove(action.GetSkillAt(i))) return false;
                return true;
            }
            if (action.GetId() >= world.skillTable.Count() - 1) return true;
            for (int i = 1; i <= general.GetSkillCount(); ++i)
                if (general.GetSkillAt(i) == action.GetId()) return true;
            return false;
        }
        default: return false;
    }
}

// The peer's general as his moves are judged here: his roster record, but with no bar of
// prestige. His own client raises his prestige (a claim of the community site's, the test
// purse), and no message tells this one by how much.
GameEntity AsJudged(const GameEntity& general) {
    GameEntity judged = general.Clone();
    judged.SetPrestige(std::numeric_limits<int>::max());
    return judged;
}

// The peer's move as this client takes it.
struct SeenMove {
    const GameEntity* action;
    const GameEntity* weapon;
    const GameEntity* armour;
    int power;
};

// A claim beyond what his general can have (an action, weapon or armour out of his reach, or a
// power beyond what the action can reach) counts as the weakest move: the ordinary attack with no
// power behind it, with the weapon and armour he is known to have when those were the claim.
// Nothing when the move names no entry of the tables.
std::optional<SeenMove> BoundPeerMove(const WorldState& world, const BattleMove& move) {
    const ActionTables tables{world.moveTable, world.skillTable, world.itemTable, world.beastAttackTable};
    SeenMove seen{FindAction(tables, move.actionKind, move.actionId), FindById(world.weaponTable, move.weapon),
                  FindById(world.armourTable, move.armour), move.power};
    if (!seen.action || !seen.weapon || !seen.armour || !world.moveTable.Contains(1)) return std::nullopt;
    const GameEntity general = AsJudged(world.enemyFighter);
    const bool equipmentHeld = CanHoldWeapon(world, general, *seen.weapon) && CanWearArmour(general, *seen.armour);
    if (!equipmentHeld) {
        seen = {&world.moveTable[1], FindById(world.weaponTable, general.GetWeaponAt(1)),
                FindById(world.armourTable, general.GetArmourAt(1)), 0};
        if (!seen.weapon || !seen.armour) return std::nullopt;
        return seen;
    }
    const bool withinReach = CanBeOffered(world, general, *seen.weapon, *seen.armour, move.actionKind, *seen.action) &&
                             seen.power <= PeakActionPower(world, general, seen.weapon, *seen.action) &&
                             seen.power >= LowestActionPower(world, general, seen.weapon, *seen.action);
    if (!withinReach) {
        seen.action = &world.moveTable[1];
        seen.power = 0;
    }
    return seen;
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
        // His duel ended before this client has told the turn that ended it here: he takes the
        // field once that end is told.
        if (world.listMode == ListMode::TurnRunning) {
            world.turnOutcome.heldFieldGeneral = std::string(text);
            return;
        }
        // The report of his last general has come, or never will.
        world.endedDuel.reset();
        withdraw = NoDefenderAtStake(world);
        if (!withdraw) {
            self.opponentGeneral = field->general;
            world.profile.SetBattleRound(0);
            ForgetPeerMove(world);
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
        // His answer to a turn that crossed the fall of either general belongs to no duel.
        if (world.ownFighter.GetId() == 0 || self.opponentGeneral < 1) return;
        // His client may end its staging of the last turn earlier than this one, and he may
        // answer at once: the move belongs to the next turn, which is not open here yet.
        if (world.listMode == ListMode::TurnRunning) {
            if (world.heldPeerMove.empty()) world.heldPeerMove = std::string(text);
            return;
        }
        const std::optional<SeenMove> seen = BoundPeerMove(world, *move);
        if (!seen) return;
        self.opponentAction = seen->action->GetId();
        world.enemyWeapon = seen->weapon->Clone();
        world.enemyArmour = seen->armour->Clone();
        world.enemyAction = seen->action->Clone();
        self.opponentPower = seen->power;
        resolve = world.ownAction.GetId() > 0;
    }
    if (resolve) ResolveTurn(game);
}

void ForgetPeerMove(WorldState& world) {
    world.heldPeerMove.clear();
    world.localPlayer.opponentAction = 0;
    world.localPlayer.opponentPower = 0;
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
