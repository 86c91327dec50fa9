/*
 * Defines the skill table builder and the equipment-level rule for combination arts.
 */
#include "data/skill_table.h"

namespace lc {

void BuildSkillTable(Array1<GameEntity>& skillTable) {}

int ComboArtMinimumLevel(int componentCount) {
    if (componentCount <= 0) return 0;
    return componentCount <= 2 ? 4 : 5;
}

}  // namespace lc
