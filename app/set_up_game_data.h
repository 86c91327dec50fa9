#pragma once
// The table set-up of start-up: the map grid and every data table, built once on every
// instance and never resized afterwards, with the values derived from each record's position
// and fields (ids, kind codes, cell ids, full HP and troops, voice slots, default armour, the
// combination arts' equipment levels), then the sound banks sized for the loader.
#include "core/world.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kActionSoundsPerAction = 2;  // travelling and clash sound

// Builds the world's map and tables in this order: map grid, roster, weapons, armour, moves,
// special skills, items, beast attacks, bandit and beast kinds, then the voice and action
// banks. Runs on the window thread during start-up, before any other thread exists.
void SetUpGameData(World& world);

// Gives record i of the table the id i and the table's kind code.
void AssignIds(Array1<GameEntity>& table, int kindCode);

}  // namespace lc
