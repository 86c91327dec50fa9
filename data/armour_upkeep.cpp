/*
 * Applies one turn's upkeep to a fighter in this order: poison, armour heal, decay of modifiers
 * and status counters, then the worn armour's immunities and boosts. Because immunities come after
 * the decay, they clear counters after those have ticked, and boosts act on the already decayed
 * value.
 */
#include "data/armour_upkeep.h"

#include <algorithm>

namespace lc {
namespace {

// Modifiers fade by one toward zero from either side: 3 becomes 2, and -2 becomes -1.
int StepTowardZero(int value) { return value > 0 ? value - 1 : value < 0 ? value + 1 : 0; }

int CountDown(int counter) { return counter >= 1 ? counter - 1 : counter; }

// A boost field of 1 or more lifts a lower modifier by 2 each upkeep; with 5 it settles
// between 5 and 6.
int Boost(int modifier, int boostField) {
    return (boostField >= 1 && boostField > modifier) ? modifier + 2 : modifier;
}

}  // namespace

void RunUpkeep(GameEntity& fighter, const GameEntity* wornArmour) {
    // Poison never takes the last HP.
    if (fighter.GetPoison() > 0 && fighter.GetHp() > 1)
        fighter.SetHp(std::max(1, fighter.GetHp() - fighter.GetPoison()));

    // The heal stops at max HP: HP 98 of 100 with heal 5 ends at 100.
    if (wornArmour && wornArmour->GetHeal() > 0 && fighter.GetHp() < fighter.GetMaxHp())
        fighter.SetHp(std::min(fighter.GetMaxHp(), fighter.GetHp() + wornArmour->GetHeal()));

    fighter.SetForceChange(StepTowardZero(fighter.GetForceChange()));
    fighter.SetStrategyChange(StepTowardZero(fighter.GetStrategyChange()));
    fighter.SetMorale(StepTowardZero(fighter.GetMorale()));
    fighter.SetParalysis(CountDown(fighter.GetParalysis()));
    fighter.SetStun(CountDown(fighter.GetStun()));
    fighter.SetConfusion(CountDown(fighter.GetConfusion()));

    if (!wornArmour) return;
    // An immune piece zeroes the counter at every upkeep, so any counter the opponent set during
    // the turn is wiped here.
    if (wornArmour->GetParalysis() >= 1) fighter.SetParalysis(0);
    if (wornArmour->GetStun() >= 1) fighter.SetStun(0);
    if (wornArmour->GetConfusion() >= 1) fighter.SetConfusion(0);
    fighter.SetForceChange(Boost(fighter.GetForceChange(), wornArmour->GetForceChange()));
    fighter.SetStrategyChange(Boost(fighter.GetStrategyChange(), wornArmour->GetStrategyChange()));
    fighter.SetMorale(Boost(fighter.GetMorale(), wornArmour->GetMorale()));
}

}  // namespace lc
