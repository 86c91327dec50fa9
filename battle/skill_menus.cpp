#include "battle/skill_menus.h"

#include <vector>

#include "audio/sound_effects.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/action_rules.h"
#include "data/combo_tracker.h"
#include "data/table_lookup.h"

namespace lc {
namespace {

constexpr int kDrawLimit = 1000;
constexpr int kBeastFaction = 11;

// Draws one entry of pool that the general may use. counter counts the draws; once it passes
// the limit the draw is discarded and nothing is taken (index 0).
int DrawOfferable(const std::vector<GameEntity>& pool, const GameEntity& general, int weaponForm, int& counter,
                  Random15& random) {
    while (!pool.empty()) {
        ++counter;
        const int drawn = random.Range(1, static_cast<int>(pool.size()));
        if (counter > kDrawLimit) return 0;
        if (MeetsActionRequirements(general, weaponForm, pool[drawn - 1])) return drawn;
    }
    return 0;
}

std::vector<GameEntity> WorkingCopy(const Array1<GameEntity>& table) { return {table.begin(), table.end()}; }

int MenuSlots(const GameEntity& general) { return general.GetMoveCount() + general.GetSkillRange() + 1; }

// Moves stay sorted by id, so entry 1 (the plain attack) stays first.
void InsertById(Array1<GameEntity>& menu, GameEntity entry) {
    int position = 1;
    while (position <= menu.Count() && menu[position].GetId() <= entry.GetId()) ++position;
    menu.InsertAt(position, std::move(entry));
}

void ArrangeOwnMenu(WorldState& world, Random15& random) {
    const GameEntity& fighter = world.ownFighter;
    Array1<GameEntity>& menu = world.ownActionMenu;
    menu.Clear();
    std::vector<GameEntity> pool = WorkingCopy(world.moveTable);
    const int form = WieldedWeaponForm(fighter, world.weaponTable);
    int counter = 0;  // shared by all slots
    for (int slot = 1; slot <= MenuSlots(fighter) && !pool.empty(); ++slot) {
        const int drawn = slot == 1 ? 1 : DrawOfferable(pool, fighter, form, counter, random);
        if (drawn == 0) continue;
        InsertById(menu, pool[drawn - 1]);
        pool.erase(pool.begin() + (drawn - 1));
    }
    const PlayerRecord& self = world.localPlayer;
    const bool defendsCity = fighter.GetMapX() > 0 && fighter.GetMapX() == self.battleCityX &&
                             fighter.GetMapY() == self.battleCityY;
    if (defendsCity && world.skillTable.Count() >= 2) {
        menu.Append(world.skillTable[world.skillTable.Count() - 1].Clone());
        menu.Append(world.skillTable[world.skillTable.Count()].Clone());
    }
    for (int i = 1; i <= fighter.GetSkillCount(); ++i) {
        const GameEntity* skill = FindById(world.skillTable, fighter.GetSkillAt(i));
        if (skill && SpecialSkillRollPasses(*skill, random)) menu.Append(skill->Clone());
    }
    for (const GameEntity& item : world.ownItems) {
        if (item.GetTroops() > 0) menu.Append(item.Clone());
    }
    OfferComboArt(world.skillTable, world.weaponTable, world.armourTable, world.gradeNames, fighter, world.comboTracker,
                  menu);
}

// The computer's menu keeps the order of the draws and holds all of the enemy's special skills.
void ArrangeEnemyMenu(WorldState& world, Random15& random) {
    const GameEntity& enemy = world.enemyFighter;
    Array1<GameEntity>& menu = world.enemyActionMenu;
    menu.Clear();
    std::vector<GameEntity> pool =
        WorkingCopy(enemy.GetFaction() == kBeastFaction ? world.beastAttackTable : world.moveTable);
    const int form = WieldedWeaponForm(enemy, world.weaponTable);
    for (int slot = 1; slot <= MenuSlots(enemy) && !pool.empty(); ++slot) {
        int counter = 0;  // per slot
        const int drawn = slot == 1 ? 1 : DrawOfferable(pool, enemy, form, counter, random);
        if (drawn == 0) continue;
        menu.Append(pool[drawn - 1]);
        pool.erase(pool.begin() + (drawn - 1));
    }
    for (int i = 1; i <= enemy.GetSkillCount(); ++i) {
        if (const GameEntity* skill = FindById(world.skillTable, enemy.GetSkillAt(i))) menu.Append(skill->Clone());
    }
}

}  // namespace

void ArrangeSkillMenus(WorldState& world, Random15& random) {
    world.listMode = ListMode::BattleActions;
    ArrangeOwnMenu(world, random);
    if (world.localPlayer.state == 5) ArrangeEnemyMenu(world, random);
}

void ArrangeSkills(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        ArrangeSkillMenus(game.world, game.random);
    }
    PlaySoundEffect(game, "arrangeskills");
}

}  // namespace lc
