#pragma once
// The three shops that take the whole bag of battlefield scraps: the blacksmith (weapon
// pieces), the tailor (armour pieces) and the antique dealer (book fragments, who offers to
// craft a special piece when the fragments cover its skills).
#include <string>

#include "core/world.h"

namespace lc {

struct Game;

inline constexpr int kBlacksmith = 1;
inline constexpr int kTailor = 2;
inline constexpr int kAntiqueDealer = 3;

// What the blacksmith (t = 1) or the tailor (t = 2) makes of a bag: the groups of five or more
// matching pieces of his kind, what they pay and the names he picks out; without a group, the
// small price of the whole bag.
struct ScrapAppraisal {
    bool groupFound = false;
    int gold = 0;
    int score = 0;
    std::string pickedOut;  // each grouped scrap's name once, then what they make up, "，" between
};
ScrapAppraisal AppraiseScraps(const EntityArray& scraps, int t, const EntityArray& weaponTable,
                              const EntityArray& armourTable);

// Office rows 1 to 3: the shop of that number. Window thread; called without the world lock held.
void VisitScrapShop(Game& game, int t);

}  // namespace lc
