/*
 * Picks the computer enemy's move for the turn from enemyActionMenu and records its index and
 * power on the local player.
 */
#include "battle/computer_move.h"

#include "battle/use_battle_move.h"
#include "core/game.h"
#include "data/action_rules.h"
#include "data/table_lookup.h"

namespace lc {

void ChooseComputerMove(WorldState& world, Random15& random) {
    GameEntity& enemy = world.enemyFighter;
    Array1<GameEntity>& menu = world.enemyActionMenu;
    PlayerRecord& self = world.localPlayer;
    if (menu.Empty()) {
        // Nothing to draw from: the enemy stands still this turn.
        world.enemyAction = world.blankEntity.Clone();
        self.opponentAction = 1;
        self.opponentPower = 0;
        return;
    }
    int chosen = 1;
    // With 2 moves there are 6 draws; if none of them is usable, entry 1 stands.
    const int tries = enemy.GetMoveCount() * 3;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        const int drawn = random.Range(1, menu.Count());
        if (CanUseAction(enemy, menu[drawn], drawn)) {
            chosen = drawn;
            break;
        }
    }
    self.opponentAction = chosen;
    world.enemyAction = menu[chosen].Clone();
    // Any entry other than the first is removed once used, so it cannot be drawn again; entry 1
    // stays as the fallback.
    if (chosen > 1) menu.RemoveAt(chosen);
    self.opponentPower = ComputeActionPower(enemy, FindById(world.weaponTable, enemy.GetWeaponAt(1)), world.enemyAction,
                                            PowerRules{.paralysedAttackIsWeak = false, .troopSeriesBonus = false});
}

}  // namespace lc
