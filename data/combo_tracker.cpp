/*
 * Keeps a duel's combo tracker up to date and offers combination arts from the skill table against
 * it. RecordComboAction pushes each used action onto the tracker. OfferComboArt reads the levels
 * of the wielded weapon and worn armour, then takes the first art whose key item, level minimums
 * and component order all fit. It appends a renamed clone of that art to the menu and clears the
 * tracker.
 */
#include "data/combo_tracker.h"

#include "data/item_table.h"
#include "data/move_table.h"
#include "data/table_lookup.h"

namespace lc {

void RecordComboAction(GameEntity& tracker, const GameEntity& action, int menuPosition) {
    if (menuPosition == 1) return;
    if (action.GetKindCode() == kItemKindCode) {
        // Only key item slot 1 is overwritten, so using an item leaves the list of recorded
        // actions intact.
        tracker.SetKeyItemAt(action.GetId(), 1);
        return;
    }
    tracker.InsertSkill(action.GetKindCode() == kMoveKindCode ? action.GetId() : 0, 1);
    // Example: with nine entries the push makes ten, and the tenth, which is the oldest, is
    // removed.
    if (tracker.GetSkillCount() > kComboTrackerDepth) tracker.RemoveSkill(tracker.GetSkillCount(), 1);
}

namespace {

// Number of the art's components found in order in the tracker's list (newest first), each
// searched from just after the previous hit.
int MatchedComponents(const GameEntity& art, const GameEntity& tracker) {
    int matched = 0;
    int start = 1;
    for (int component = 1; component <= art.GetSkillCount(); ++component) {
        const int wanted = art.GetSkillAt(component);
        int position = start;
        while (position <= tracker.GetSkillCount() && tracker.GetSkillAt(position) != wanted) ++position;
        if (position > tracker.GetSkillCount()) break;
        ++matched;
        start = position + 1;
    }
    return matched;
}

}  // namespace

bool ComboComponentsMatch(const GameEntity& art, const GameEntity& tracker) {
    const int count = art.GetSkillCount();
    // An art with no components never qualifies, and one with more components than tracked actions
    // fails before any search.
    return count > 0 && count <= tracker.GetSkillCount() && MatchedComponents(art, tracker) == count;
}

bool ComboArtQualifies(const GameEntity& art, const GameEntity& tracker, int weaponLevel,
                       int armourLevel) {
    if (art.GetKeyItemCount() < 1 || tracker.GetKeyItemCount() < 1) return false;
    // Only the first key item of each record is compared.
    if (art.GetKeyItemAt(1) != tracker.GetKeyItemAt(1)) return false;
    // An empty minimum reads 0.
    if (weaponLevel < art.GetWeaponAt(1) || armourLevel < art.GetArmourAt(1)) return false;
    return ComboComponentsMatch(art, tracker);
}

int FindComboArt(const Array1<GameEntity>& skillTable, const GameEntity& tracker, int weaponLevel,
                 int armourLevel) {
    for (int id = 1; id <= skillTable.Count(); ++id) {
        if (ComboArtQualifies(skillTable[id], tracker, weaponLevel, armourLevel)) return id;
    }
    return 0;
}

int WieldedWeaponLevel(const GameEntity& general, const Array1<GameEntity>& weaponTable) {
    const GameEntity* weapon = FindById(weaponTable, general.GetWeaponAt(1));
    return weapon ? weapon->GetLevel() : 0;
}

int WornArmourLevel(const GameEntity& general, const Array1<GameEntity>& armourTable) {
    const GameEntity* armour = FindById(armourTable, general.GetArmourAt(1));
    return armour ? armour->GetLevel() : 0;
}

int OfferComboArt(const Array1<GameEntity>& skillTable, const Array1<GameEntity>& weaponTable,
                  const Array1<GameEntity>& armourTable, const Array1<std::string>& gradeNames,
                  const GameEntity& general, GameEntity& tracker, Array1<GameEntity>& menu) {
    const int id = FindComboArt(skillTable, tracker, WieldedWeaponLevel(general, weaponTable),
                                WornArmourLevel(general, armourTable));
    if (id == 0) return 0;
    // Cloning leaves the table's own art with its original name.
    GameEntity art = skillTable[id].Clone();
    const int grade = art.GetSkillCount();
    // The grade is the component count; with no grade name at that index, the art keeps its bare
    // name.
    const std::string gradeName = gradeNames.Contains(grade) ? gradeNames[grade] : std::string();
    art.SetName(gradeName + art.GetName());
    menu.Append(std::move(art));
    // Resetting drops the recorded actions and item, so the ones behind this art do not count
    // toward the next offer.
    tracker = GameEntity();
    return id;
}

}  // namespace lc
