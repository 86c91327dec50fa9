#pragma once
// The words for a scrap (an item code): a part of a weapon, a part of an armour or a leaf of a
// skill's manual. Callers hold the world lock.
#include <optional>
#include <string>

#include "data/item_code.h"

namespace lc {

struct WorldState;

// As a find reads: weapon + "的" + part, armour + "的" + part, skill + "的残卷"; empty for a
// code that names no scrap.
std::string ScrapFoundText(const WorldState& world, int itemCode);
// As a drop reads: part + "的" + weapon, part + "的" + armour, skill + "的残卷"; nullopt when
// the tables or word lists hold no name for it (a weapon without a class).
std::optional<std::string> ScrapDropText(const WorldState& world, const ItemCode& code);

}  // namespace lc
