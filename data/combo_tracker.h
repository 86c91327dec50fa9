#pragma once
// The combo tracker: the player's last actions in a duel (newest first, at most nine; a move's
// id, 0 for any other action) and the last item used, against which combination arts are offered.
#include <string>

#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

inline constexpr int kComboTrackerDepth = 9;

// Records an action used from the turn menu. Entry 1 (the plain attack) records nothing; an item
// (kind code 3) becomes the last item used; anything else pushes its id (a move) or 0 on top.
void RecordComboAction(GameEntity& tracker, const GameEntity& action, int menuPosition);

// Whether the art's component moves appear in the tracker's list in order (component 1 nearest
// the top), not necessarily next to each other.
bool ComboComponentsMatch(const GameEntity& art, const GameEntity& tracker);

// Whether the art qualifies: same key item as the tracker's, equipment levels at least the art's
// minimums (an empty minimum counts as 0), and its components matched.
bool ComboArtQualifies(const GameEntity& art, const GameEntity& tracker, int weaponLevel,
                       int armourLevel);

// The first art of skillTable (in id order) that qualifies, or 0.
int FindComboArt(const Array1<GameEntity>& skillTable, const GameEntity& tracker, int weaponLevel,
                 int armourLevel);

// Levels of the equipment a general wields and wears, 0 for an id outside its table.
int WieldedWeaponLevel(const GameEntity& general, const Array1<GameEntity>& weaponTable);
int WornArmourLevel(const GameEntity& general, const Array1<GameEntity>& armourTable);

// Offers at most one art: appends a clone of the first qualifying art to menu, named
// gradeNames[number of components] followed by its name, and resets the tracker to a blank
// record. Returns the art's id, or 0 when none qualified.
int OfferComboArt(const Array1<GameEntity>& skillTable, const Array1<GameEntity>& weaponTable,
                  const Array1<GameEntity>& armourTable, const Array1<std::string>& gradeNames,
                  const GameEntity& general, GameEntity& tracker, Array1<GameEntity>& menu);

}  // namespace lc
