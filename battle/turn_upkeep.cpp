#include "battle/turn_upkeep.h"

#include "core/game.h"

namespace lc {

void ApplyTurnUpkeep(Game&) {}
void ShowSkillMenu(Game&) {}
std::string SkillPrompt(const WorldState&) { return {}; }
std::vector<std::string> SkillMenuLines(const WorldState&) { return {}; }

}  // namespace lc
