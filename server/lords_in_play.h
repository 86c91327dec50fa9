#pragma once
// The lords a server draws from: those of lord slots 1..maxPlayers. Callers hold the world lock.
#include "core/world.h"

namespace lc {

// The roster id of the lord in that slot, when the slot is in play and names a general of the
// roster; 0 otherwise.
int LordInPlay(const World& world, int slot);
// Owned by nobody and alive.
bool IsFreeLord(const GameEntity& lord);
// Some lord in play is free.
bool AnyFreeLordInPlay(const World& world);

}  // namespace lc
