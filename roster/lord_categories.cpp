/*
 * Copies the constant lord slot list into a 1-based array, and sets each listed lord's Category by
 * slot: slots up to maxPlayers in play, later slots out of play.
 */
#include "roster/lord_categories.h"

#include "roster/general_table.h"

namespace lc {

Array1<int> MakeLordIds() {
    Array1<int> lordIds;
    for (int id : kLordIds) lordIds.Append(id);
    return lordIds;
}

void AssignLordCategories(Array1<GameEntity>& roster, const Array1<int>& lordIds, int maxPlayers) {
    for (int slot = 1; slot <= lordIds.Count(); ++slot) {
        roster[lordIds[slot]].SetCategory(slot <= maxPlayers ? kCategoryLordInPlay : kCategoryLordOutOfPlay);
    }
}

}  // namespace lc
