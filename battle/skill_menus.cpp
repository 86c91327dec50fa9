#include "battle/skill_menus.h"

#include "core/game.h"

namespace lc {

void ArrangeSkills(Game&) {}
void ArrangeSkillMenus(WorldState&, Random15&) {}

}  // namespace lc
