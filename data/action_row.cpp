/*
 * Copies the rows of the static action tables into game entity records, with one setter for each
 * column, including the nested needs and effects groups. FillActionTable walks the rows and
 * descriptions in step, so the row at index id-1 lands in table slot id.
 */
#include "data/action_row.h"

namespace lc {

// Every column is written, including the zero defaults of needs and effects a row leaves unnamed.
// So the record's values for all of these columns come from the row.
void FillAction(GameEntity& action, const ActionRow& row, const char* description) {
    action.SetName(row.name);
    action.SetDescription(description);
    action.SetCategory(row.category);
    action.SetSeries(row.series);
    action.SetNemesis(row.nemesis);
    action.SetCompanion(row.companion);
    action.SetHitValue(row.hitValue);
    action.SetRarity(row.rarity);
    action.SetForce(row.force);
    action.SetStrategy(row.strategy);
    action.SetMaxHp(row.needs.maxHp);
    action.SetLearning(row.needs.learning);
    action.SetCommand(row.needs.command);
    action.SetSpeed(row.needs.speed);
    action.SetPrestige(row.needs.prestige);
    action.SetFaction(row.needs.faction);
    const ActionEffects& effects = row.effects;
    action.SetForceChange(effects.forceChange);
    action.SetStrategyChange(effects.strategyChange);
    action.SetMorale(effects.morale);
    action.SetHeal(effects.heal);
    action.SetParalysis(effects.paralysis);
    action.SetStun(effects.stun);
    action.SetConfusion(effects.confusion);
    action.SetPoison(effects.poison);
    action.SetMerit(effects.merit);
    action.SetArea(effects.area);
    action.SetSuccessRate(effects.successRate);
    action.SetTroopRestore(effects.troopRestore);
    action.SetSoundName(row.soundName);
    action.SetMoveSoundName(row.moveSoundName);
}

void FillActionTable(Array1<GameEntity>& table, const ActionRow* rows, const char* const* descriptions,
                     int count) {
    // The table must already hold indices 1..count, and rows and descriptions must hold at least
    // count entries. With count 3, rows[0..2] fill table[1..3].
    for (int id = 1; id <= count; ++id) FillAction(table[id], rows[id - 1], descriptions[id - 1]);
}

}  // namespace lc
