#include "roster/lord_categories.h"

#include "roster/general_table.h"

namespace lc {

const std::array<int, kLordCount> kLordIdList = {
    14, 167, 251, 175, 70, 330, 331, 168, 237, 344, 196,
    180, 54, 228, 92, 257, 177, 247, 242, 21, 169, 23,
    250, 253, 17, 20, 19, 244, 239, 176, 339, 63, 145,
    2, 349, 262, 115, 348, 203, 357, 111, 90, 404, 35,
};

Array1<int> MakeLordIds() {
    Array1<int> lordIds;
    for (int id : kLordIdList) lordIds.Append(id);
    return lordIds;
}

void AssignLordCategories(Array1<GameEntity>& roster, const Array1<int>& lordIds, int maxPlayers) {
    for (int slot = 1; slot <= lordIds.Count(); ++slot) {
        roster[lordIds[slot]].SetCategory(slot <= maxPlayers ? kCategoryLordInPlay : kCategoryLordOutOfPlay);
    }
}

}  // namespace lc
