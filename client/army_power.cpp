#include "client/army_power.h"

#include "core/world.h"

namespace lc {
namespace {

int LevelOf(const EntityArray& table, int id) { return table.Contains(id) ? table[id].GetLevel() : 0; }

}  // namespace

int ComputeArmyPower(const WorldState& world) {
    int sum = 0;
    for (const GameEntity& general : world.ownGenerals)
        sum += general.GetLevel() + LevelOf(world.weaponTable, general.GetWeaponAt()) +
               LevelOf(world.armourTable, general.GetArmourAt());
    return sum + world.profile.GetScore() / 30;
}

}  // namespace lc
