#pragma once
// Freshly built tables for the tests of the map, weapons, armour and items.
#include <string>

#include "core/game_entity.h"
#include "data/armour_table.h"
#include "data/item_table.h"
#include "data/map_grid.h"
#include "data/weapon_table.h"
#include "platform/array1.h"
#include "platform/text.h"

namespace lc::test {

inline Array1<GameEntity> BuiltWeapons() {
    Array1<GameEntity> table(kWeaponCount);
    BuildWeaponTable(table);
    return table;
}

inline Array1<GameEntity> BuiltArmour() {
    Array1<GameEntity> table(kArmourCount);
    BuildArmourTable(table);
    return table;
}

inline Array1<GameEntity> BuiltItems() {
    Array1<GameEntity> table(kItemCount);
    BuildItemTable(table);
    return table;
}

inline MapGrid BuiltMap() {
    MapGrid grid(kMapWidth);
    for (auto& column : grid) column.Resize(kMapHeight);
    BuildMapGrid(grid);
    return grid;
}

// A text survives the round trip through UTF-8 only when it is whole, valid GBK.
inline bool IsGbk(const std::string& text) { return Utf8ToGbk(GbkToUtf8(text)) == text; }

}  // namespace lc::test
