#pragma once
// The 443 generals as constant rows, in roster id order (row i is roster id i).
#include <array>

#include "core/game_entity.h"
#include "roster/roster_id.h"

namespace lc {

// Category values of a general.
enum GeneralCategory {
    kCategoryOther = 0,
    kCategoryLordInPlay = 1,
    kCategoryLordOutOfPlay = 2,
    kCategorySpirit = 3,
};

// A lord in play: he leads a player's side, and is carried off rather than killed.
inline bool IsLordInPlay(const GameEntity& general) { return general.GetCategory() == kCategoryLordInPlay; }

constexpr int kMaxGeneralSkills = 5;

// One general as the build stores him. Zero in an optional field (armour, category, nemesis,
// companion, fame, moveSoundType, a skill) means the build leaves it unset.
struct GeneralRow {
    const char* name;
    int voice;      // KindCode
    int province;   // Series: home province, 1..13
    int rarity;
    int rank;       // Level (官阶)
    int faction;
    int maxHp, learning, force, strategy, loyalty, prestige, command, speed, moveCount;
    int weapon;     // the one starting weapon
    int armour;     // 0: none at build (the derivation gives a default)
    int category;   // 1 lord, 3 spirit, 0 other
    int nemesis, companion;  // roster ids, 0 none
    int fame;
    int moveSoundType;
    std::array<int, kMaxGeneralSkills> skills;  // special skills in list order, 0 = unused

    int SkillCount() const {
        int count = 0;
        while (count < kMaxGeneralSkills && skills[count] != 0) ++count;
        return count;
    }
};

extern const std::array<GeneralRow, kRosterSize> kGeneralTable;

// The row of roster id id; an id outside 1..443 is the fatal index error.
const GeneralRow& GeneralRowAt(int id);

}  // namespace lc
