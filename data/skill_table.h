#pragma once
// The skill table: special skills 1-78, combination arts 79-108 (with key item and
// component moves), city-defence skills 109 and 110. Id = position.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kSkillCount = 110;
inline constexpr int kSkillKindCode = 2;
inline constexpr int kLastSpecialSkill = 78;
inline constexpr int kFirstComboArt = 79;
inline constexpr int kLastComboArt = 108;
inline constexpr int kCityDefenceSkillA = 109;
inline constexpr int kCityDefenceSkillB = 110;

// Fills the 110 blank records of skillTable; arts 79-108 also get their key item, their
// component moves (in list order) and, as element 1 of the weapon and armour lists, the
// minimum equipment levels (ComboArtMinimumLevel). Ids and kind code are the set-up's.
void BuildSkillTable(Array1<GameEntity>& skillTable);

// The weapon and armour level that an art of the given number of component moves needs:
// 4 for one or two moves, 5 for more; 0 for a skill without components.
int ComboArtMinimumLevel(int componentCount);

}  // namespace lc
