#pragma once
// A player who joined at most two hours of game clock ago is under new-player protection: his
// generals can be listed as talents but not courted. A record without a join time never is.
#include "core/world.h"

namespace lc {

inline constexpr int kNewPlayerProtectionTicks = 7200;

inline bool UnderNewPlayerProtection(const WorldState& world, const PlayerRecord& player) {
    return player.joinTime >= 1 && world.gameClock - player.joinTime <= kNewPlayerProtectionTicks;
}

}  // namespace lc
