#include "shell/army_power.h"

#include "core/world.h"
#include "data/combo_tracker.h"

namespace lc {

int ComputeArmyPower(const WorldState& world) {
    int sum = 0;
    for (const GameEntity& general : world.ownGenerals)
        sum += general.GetLevel() + WieldedWeaponLevel(general, world.weaponTable) +
               WornArmourLevel(general, world.armourTable);
    return sum + world.profile.GetScore() / 30;
}

}  // namespace lc
