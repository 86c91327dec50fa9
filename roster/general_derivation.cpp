#include "roster/general_derivation.h"

#include "roster/general_roster.h"
#include "roster/roster_id.h"

namespace lc {

std::string SoundName(int voice) { return "p" + std::to_string(voice) + "_hey"; }

void DeriveGeneralValues(GameEntity& general, int id, DefaultArmourRule rule) {
    general.SetId(id);
    general.SetHp(general.GetMaxHp());
    general.SetTroops(general.GetCommand() * 100);
    const int v = general.GetKindCode();
    general.SetSoundSlot(5 * v - 4);
    general.SetSoundName(SoundName(v));
    general.SetShoutSlot(5 * v - 3);
    general.SetRoarSlot(5 * v - 2);
    general.SetYellSlot(5 * v - 1);
    general.SetDieSlot(5 * v);
    general.SetMoveSoundSlot(MoveSoundSlot(general.GetMoveSoundType()));
    if (general.GetArmourCount() > 0) return;
    const int armour = rule == DefaultArmourRule::kHpOverLearning
                           ? DefaultArmour(general.GetMaxHp(), general.GetLearning())
                           : DefaultArmour(general.GetForce(), general.GetStrategy());
    general.InsertArmour(armour, 0);
}

void DeriveRosterValues(Array1<GameEntity>& table, DefaultArmourRule rule) {
    for (int id = 1; id <= table.Count(); ++id) DeriveGeneralValues(table[id], id, rule);
}

void SetUpRoster(Array1<GameEntity>& roster) {
    roster.Clear();
    roster.Resize(kRosterSize);
    BuildGeneralRoster(roster);
    DeriveRosterValues(roster);
}

}  // namespace lc
