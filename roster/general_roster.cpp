/*
 * For each id 1..443, StoreGeneral copies table row id - 1 and that id's biography into roster
 * record id, and the fields derived from these are set later.
 */
#include "roster/general_roster.h"

#include "roster/biography_table.h"
#include "roster/general_table.h"

namespace lc {
namespace {

// Optional fields whose row value is 0 are skipped, so the record keeps what a fresh record holds
// for them.
void StoreGeneral(GameEntity& general, const GeneralRow& row, const char* biography) {
    const bool spirit = row.category == kCategorySpirit;
    general.SetName(row.name);
    if (row.companion != 0) general.SetCompanion(row.companion);
    // Fame is set here for a non-spirit and further down for a spirit, and the value is row.fame
    // either way.
    if (row.fame != 0 && !spirit) general.SetFame(row.fame);
    general.SetKindCode(row.voice);
    if (row.moveSoundType != 0) general.SetMoveSoundType(row.moveSoundType);
    if (row.category != 0) general.SetCategory(row.category);
    general.SetSeries(row.province);
    general.SetDescription(biography);
    general.SetRarity(row.rarity);
    general.SetLevel(row.rank);
    general.SetFaction(row.faction);
    if (row.fame != 0 && spirit) general.SetFame(row.fame);
    if (row.nemesis != 0) general.SetNemesis(row.nemesis);
    general.SetMaxHp(row.maxHp);
    general.SetLearning(row.learning);
    general.SetForce(row.force);
    general.SetStrategy(row.strategy);
    general.SetLoyalty(row.loyalty);
    general.SetPrestige(row.prestige);
    general.SetCommand(row.command);
    general.SetSpeed(row.speed);
    general.SetMoveCount(row.moveCount);
    general.InsertWeapon(row.weapon, 0);
    // A row without armour leaves the record armourless, so the derivation's default-armour step
    // sees a count of 0.
    if (row.armour != 0) general.InsertArmour(row.armour, 0);
    for (int k = 0; k < row.SkillCount(); ++k) general.InsertSkill(row.skills[k], 0);
}

}  // namespace

void BuildGeneralRoster(Array1<GameEntity>& roster) {
    for (int id = 1; id <= kRosterSize; ++id) {
        StoreGeneral(roster[id], kGeneralTable[id - 1], GeneralBiography(id));
    }
}

}  // namespace lc
