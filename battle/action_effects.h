#pragma once
// The side effects of a duel action: boons on its user, afflictions on the general it aims at.
#include <string>

#include "platform/random.h"

namespace lc {

struct WorldState;

enum class BattleSide { Own, Enemy };

// The effects text of a turn: a phrase marked prefixed starts with the own general's name when
// the text is still empty.
void AddPrefixedPhrase(std::string& effects, const WorldState& world, const std::string& phrase);

// The action of `side` works on the general of that side. Texts only for the own side.
void ApplyActionBoons(WorldState& world, BattleSide side, std::string& effects, Random15& random);

// The action of `side` works on the general of the other side. Texts only when that is the own
// general.
void ApplyActionAfflictions(WorldState& world, BattleSide side, std::string& effects, Random15& random);

}  // namespace lc
