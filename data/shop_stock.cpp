/*
 * Decides from a city's stock codes which weapons and armour its shop sells. StockLevelAt reads
 * one decimal digit, LevelOnSale compares that digit and the cap of 5 with a record's level, and
 * IdsOnSale collects the matching ids in table order.
 */
#include "data/shop_stock.h"

#include <string>

namespace lc {
namespace {

bool LevelOnSale(int stockCode, int position, int level) {
    // A level of 0, as starting pieces have, and any level above 5 are never on sale, whatever the
    // digit.
    return level >= 1 && level <= kHighestShopLevel && level <= StockLevelAt(stockCode, position);
}

template <class OnSale>
std::vector<int> IdsOnSale(const Array1<GameEntity>& table, OnSale onSale) {
    std::vector<int> ids;
    for (int id = 1; id <= table.Count(); ++id)
        if (onSale(table[id])) ids.push_back(id);
    return ids;
}

}  // namespace

int StockLevelAt(int stockCode, int position) {
    if (stockCode < 0) return 0;
    const std::string digits = std::to_string(stockCode);
    if (position < 1 || position > static_cast<int>(digits.size())) return 0;
    // Example: code 3322342 at position 3 gives '2' - '0' = 2, so class-3 weapons of levels 1 and
    // 2 are on sale.
    return digits[position - 1] - '0';
}

bool WeaponOnSale(int weaponStockCode, const GameEntity& weapon) {
    return LevelOnSale(weaponStockCode, weapon.GetCategory(), weapon.GetLevel());
}

bool ArmourOnSale(int armourStockCode, const GameEntity& armour) {
    // The armour kinds 11 to 13 map to digits 1 to 3 through their last decimal digit.
    return LevelOnSale(armourStockCode, armour.GetSeries() % 10, armour.GetLevel());
}

std::vector<int> WeaponsOnSale(int weaponStockCode, const Array1<GameEntity>& weaponTable) {
    return IdsOnSale(weaponTable, [&](const GameEntity& w) { return WeaponOnSale(weaponStockCode, w); });
}

std::vector<int> ArmourOnSale(int armourStockCode, const Array1<GameEntity>& armourTable) {
    return IdsOnSale(armourTable, [&](const GameEntity& a) { return ArmourOnSale(armourStockCode, a); });
}

}  // namespace lc
