#include "battle/action_effects.h"

#include "core/game.h"

namespace lc {

void AddPrefixedPhrase(std::string&, const WorldState&, const std::string&) {}
void ApplyActionBoons(WorldState&, BattleSide, std::string&, Random15&) {}
void ApplyActionAfflictions(WorldState&, BattleSide, std::string&, Random15&) {}

}  // namespace lc
