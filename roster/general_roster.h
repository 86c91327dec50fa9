#pragma once
// The build of the 443 generals at start-up.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

// Fills rows 1..443 of roster from the constant tables. The caller has made roster 443 fresh
// records; a shorter roster is the fatal index error at the first missing row. Id, Hp, Troops
// and the sound fields are left to the derivation (DeriveRosterValues).
void BuildGeneralRoster(Array1<GameEntity>& roster);

}  // namespace lc
