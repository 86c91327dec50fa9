#include "battle/use_battle_move.h"

#include <algorithm>
#include <optional>

#include "actions/action_feedback.h"
#include "audio/sound_effects.h"
#include "battle/computer_move.h"
#include "battle/resolve_turn.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "data/action_rules.h"
#include "data/combo_tracker.h"
#include "data/item_table.h"
#include "data/table_lookup.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kChoicePeriodMs = 1000;

// The bonus of a weapon made for this general, or for this series.
int Favoured(long long power) { return static_cast<int>(power * 6 / 5); }

// Books the use of the entry at position: an item loses a use (and leaves the menu when spent),
// anything else leaves the menu; both are recorded for the combination arts. The plain attack at
// position 1 stays and is not recorded.
void BookUse(WorldState& world, int position) {
    if (position <= 1) return;
    const GameEntity entry = world.ownActionMenu[position];
    RecordComboAction(world.comboTracker, entry, position);
    if (entry.GetKindCode() != kItemKindCode || !world.ownItems.Contains(entry.GetListPosition())) {
        world.ownActionMenu.RemoveAt(position);
        return;
    }
    GameEntity& item = world.ownItems[entry.GetListPosition()];
    SpendItemUse(item);
    if (item.GetTroops() <= 0) world.ownActionMenu.RemoveAt(position);
    else world.ownActionMenu[position] = item.Clone();
}

// Of two values of a modifier, the one further up (a raise) or further down (a lowering).
int Further(bool lowering, int a, int b) { return lowering ? std::min(a, b) : std::max(a, b); }

// The furthest that any move, skill or item a player's general can use moves the field from 0.
int FurthestChange(const WorldState& world, int (GameEntity::*field)() const, bool lowering) {
    int furthest = 0;
    for (const EntityArray* table : {&world.moveTable, &world.skillTable, &world.itemTable})
        for (const GameEntity& action : *table) furthest = Further(lowering, furthest, (action.*field)());
    return furthest;
}

// The general at the HP ceiling of an over-heal and full troops, unparalysed, his force, strategy
// and morale modifiers raised (or lowered) as far as any action moves them.
GameEntity AtTheExtreme(const WorldState& world, const GameEntity& general, bool lowering) {
    GameEntity extreme = general.Clone();
    extreme.SetHp(std::max({general.GetHp(), general.GetMaxHp(), kRaisedHpCeiling}));
    extreme.SetTroops(std::max(general.GetTroops(), general.GetCommand() * 100));
    const auto moved = [&](int (GameEntity::*field)() const) {
        return Further(lowering, (general.*field)(), FurthestChange(world, field, lowering));
    };
    extreme.SetForceChange(moved(&GameEntity::GetForceChange));
    extreme.SetStrategyChange(moved(&GameEntity::GetStrategyChange));
    extreme.SetMorale(moved(&GameEntity::GetMorale));
    extreme.SetParalysis(0);
    return extreme;
}

}  // namespace

int PeakActionPower(const WorldState& world, const GameEntity& general, const GameEntity* weapon,
                    const GameEntity& action) {
    return std::max(1, ComputeActionPower(AtTheExtreme(world, general, false), weapon, action, {}));
}

int LowestActionPower(const WorldState& world, const GameEntity& general, const GameEntity* weapon,
                      const GameEntity& action) {
    return std::min(0, ComputeActionPower(AtTheExtreme(world, general, true), weapon, action, {}));
}

int ComputeActionPower(const GameEntity& fighter, const GameEntity* weapon, const GameEntity& action, PowerRules rules) {
    const GameEntity none;
    const GameEntity& w = weapon ? *weapon : none;
    const bool favoured = w.GetOwner() != 0 && w.GetOwner() == fighter.GetId();
    switch (action.GetCategory()) {
        case kActionCategoryAttack: {
            if (rules.paralysedAttackIsWeak && fighter.GetParalysis() > 0) return 1;
            long long p = (static_cast<long long>(fighter.GetHp()) + fighter.GetForce() + 2LL * w.GetForce()) *
                          (action.GetForce() + fighter.GetForceChange()) / 20;
            return favoured ? Favoured(p) : static_cast<int>(p);
        }
        case kActionCategoryStratagem: {
            if (action.GetStrategy() <= 0) return 0;
            long long p = (static_cast<long long>(fighter.GetStrategy()) + w.GetStrategy()) *
                          (action.GetStrategy() + fighter.GetStrategyChange()) / 10;
            const bool boosted = w.GetNemesis() != 0 && action.GetSeries() == w.GetNemesis();
            return w.GetStrategy() > 0 && (boosted || favoured) ? Favoured(p) : static_cast<int>(p);
        }
        case kActionCategoryTroops: {
            long long p = static_cast<long long>(fighter.GetTroops()) * (action.GetForce() + fighter.GetMorale()) / 1000;
            const bool boosted = w.GetNemesis() != 0 && action.GetSeries() == w.GetNemesis();
            return rules.troopSeriesBonus && boosted ? Favoured(p) : static_cast<int>(p);
        }
        default: return 0;
    }
}

void UseBattleMove(Game& game, int position) {
    World& world = game.world;
    std::string refusal, text;
    std::optional<BattleMove> move;
    {
        std::lock_guard lock(world.worldMutex);
        if (!world.ownActionMenu.Contains(position)) return;
        GameEntity& fighter = world.ownFighter;
        const GameEntity& entry = world.ownActionMenu[position];
        if (!CanUseAction(fighter, entry, position)) {
            refusal = GeneralVoice(fighter.GetKindCode(), "impatient");
        } else {
            world.ownAction = entry.Clone();
            BookUse(world, position);
            const GameEntity& action = world.ownAction;
            PlayerRecord& self = world.localPlayer;
            self.ownPower = ComputeActionPower(fighter, FindById(world.weaponTable, fighter.GetWeaponAt(1)), action, {});
            text = fighter.GetName() + (action.GetKindCode() == kItemKindCode ? "使用了" : "使出了一招") + action.GetName() +
                   "！\r\n现在就等" + world.enemyFighter.GetName() + "出招吧。\r\n如果对方45秒内没有出招，则自动离开战场。";
            self.lastActionTime = world.gameClock;
            if (self.state == 1) {
                move = BattleMove{.senderIndex = self.playerId, .peerIndex = self.opponentId,
                                  .actionKind = action.GetKindCode(), .actionId = action.GetId(),
                                  .weapon = fighter.GetWeaponAt(1), .armour = fighter.GetArmourAt(1),
                                  .power = self.ownPower};
            }
        }
    }
    if (!refusal.empty()) {
        PlaySoundEffect(game, refusal);
        return;
    }
    WindowModel& window = game.platform.window;
    window.SetEnabled(Control::SelectionList, false);
    window.SetText(Control::DisplayBox, text);
    window.SetFocus(Control::DisplayBox);
    game.platform.timer.SetPeriod(kChoicePeriodMs);
    if (move) {
        if (!SendToServer(game, WriteMessage(*move))) return;
    }
    bool resolve;
    {
        std::lock_guard lock(world.worldMutex);
        if (!move) ChooseComputerMove(world, game.random);
        resolve = world.localPlayer.opponentAction >= 1;
    }
    if (resolve) ResolveTurn(game);
}

}  // namespace lc
