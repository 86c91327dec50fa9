#pragma once
// The values every general (and every bandit or beast kind) takes from its own built fields
// right after its table is built: id, full HP and troops, voice-bank slots, default armour.
#include <string>

#include "core/game_entity.h"
#include "core/sound_slots.h"
#include "platform/array1.h"

namespace lc {

constexpr int kLeatherArmour = 1;         // default armour of warriors
constexpr int kCottonRobe = 2;            // default armour of scholars, and of a tie

// Which pair of fields picks the default armour: the roster weighs MaxHp against Learning,
// the bandit and beast kinds Force against Strategy.
enum class DefaultArmourRule { kHpOverLearning, kForceOverStrategy };

// Armour 1 when the warrior's value is above the scholar's, else armour 2.
inline int DefaultArmour(int warriorValue, int scholarValue) {
    return warriorValue > scholarValue ? kLeatherArmour : kCottonRobe;
}

// Sets Id, Hp, Troops, the five voice slots, SoundName and MoveSoundSlot of the record at
// position id, and appends the default armour when it carries none.
void DeriveGeneralValues(GameEntity& general, int id,
                         DefaultArmourRule rule = DefaultArmourRule::kHpOverLearning);

// DeriveGeneralValues on every record of the table, in position order.
void DeriveRosterValues(Array1<GameEntity>& table,
                        DefaultArmourRule rule = DefaultArmourRule::kHpOverLearning);

// Start-up's part for the roster: 443 fresh records, the build, then the derivation.
void SetUpRoster(Array1<GameEntity>& roster);

}  // namespace lc
