/*
 * Turns each freshly built record into a playable one by filling id, full HP, troops and sound
 * slots from fields the build stored, and adds a default armour only when the build gave none.
 * SetUpRoster runs the build before the derivation because the derivation reads MaxHp, Command,
 * KindCode and the armour count.
 */
#include "roster/general_derivation.h"

#include "roster/general_roster.h"
#include "roster/roster_id.h"

namespace lc {

void DeriveGeneralValues(GameEntity& general, int id, DefaultArmourRule rule) {
    general.SetId(id);
    general.SetHp(general.GetMaxHp());
    // Troops are Command hundreds; for example, Command 7 gives 700.
    general.SetTroops(general.GetCommand() * 100);
    const int v = general.GetKindCode();
    general.SetSoundSlot(VoiceSlot(v, VoiceClip::Hey));
    general.SetSoundName(VoiceClipName(v, VoiceClip::Hey));
    general.SetShoutSlot(VoiceSlot(v, VoiceClip::Shout));
    general.SetRoarSlot(VoiceSlot(v, VoiceClip::Roar));
    general.SetYellSlot(VoiceSlot(v, VoiceClip::Yell));
    general.SetDieSlot(VoiceSlot(v, VoiceClip::Die));
    general.SetMoveSoundSlot(MarchSlot(general.GetMoveSoundType()));
    if (general.GetArmourCount() > 0) return;
    // For example, under kHpOverLearning, MaxHp 90 against Learning 60 gives armour 1, and equal
    // values give armour 2.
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
