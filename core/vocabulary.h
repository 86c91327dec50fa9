#pragma once
// The game's fixed word lists, by index (1-based, as the arrays of the world state use them).
#include <array>
#include <string>

namespace lc {

struct World;

extern const std::array<const char*, 16> kSchoolNames;
extern const std::array<const char*, 20> kEmoteSounds;
extern const std::array<const char*, 20> kEmoteTexts;
extern const std::array<const char*, 11> kFactionNames;
extern const std::array<const char*, 5> kProclamations;
extern const std::array<const char*, 10> kWeaponClassNames;
extern const std::array<std::array<const char*, 5>, 7> kWeaponPartNames;  // classes 1-7
extern const std::array<const char*, 9> kArmourPartNames;
extern const std::array<const char*, 21> kFormNames;
extern const std::array<int, 44> kLordIds;
extern const std::array<const char*, 13> kProvinceNames;
extern const std::array<const char*, 8> kGradeNames;
extern const std::array<const char*, 31> kBannedWords;

// Replaces every vocabulary array of the world by a copy of its table, in the fixed order.
void FillVocabulary(World& world);

}  // namespace lc
