#include "app/set_up_game_data.h"

#include "audio/sound_banks.h"
#include "core/sound_slots.h"
#include "data/armour_table.h"
#include "data/bandit_kind_table.h"
#include "data/beast_attack_table.h"
#include "data/item_table.h"
#include "data/map_grid.h"
#include "data/move_table.h"
#include "data/skill_table.h"
#include "data/weapon_table.h"
#include "roster/general_derivation.h"

namespace lc {
namespace {

using TableBuilder = void (*)(Array1<GameEntity>&);

// Replaces whatever the table held with count fresh records and lets the builder fill them.
void MakeTable(Array1<GameEntity>& table, int count, TableBuilder build) {
    table.Clear();
    table.Resize(count);
    build(table);
}

// A table whose records take their position as id and the table's kind code.
void MakeIdTable(Array1<GameEntity>& table, int count, TableBuilder build, int kindCode) {
    MakeTable(table, count, build);
    AssignIds(table, kindCode);
}

void SetUpMapGrid(MapGrid& mapGrid) {
    mapGrid = MapGrid(kMapWidth);
    for (auto& column : mapGrid) column.Resize(kMapHeight);
    BuildMapGrid(mapGrid);
    for (int x = 1; x <= kMapWidth; ++x)
        for (int y = 1; y <= kMapHeight; ++y) mapGrid[x][y].SetCellId(CellIdOf(x, y));
}

}  // namespace

void AssignIds(Array1<GameEntity>& table, int kindCode) {
    for (int id = 1; id <= table.Count(); ++id) {
        table[id].SetId(id);
        table[id].SetKindCode(kindCode);
    }
}

void SetUpGameData(World& world) {
    SetUpMapGrid(world.mapGrid);

    SetUpRoster(world.roster);

    MakeIdTable(world.weaponTable, kWeaponCount, BuildWeaponTable, kWeaponKindCode);
    MakeIdTable(world.armourTable, kArmourCount, BuildArmourTable, kArmourKindCode);
    MakeIdTable(world.moveTable, kMoveCount, BuildMoveTable, kMoveKindCode);
    MakeIdTable(world.skillTable, kSkillCount, BuildSkillTable, kSkillKindCode);
    MakeIdTable(world.itemTable, kItemCount, BuildItemTable, kItemKindCode);
    MakeIdTable(world.beastAttackTable, kBeastAttackCount, BuildBeastAttackTable, kBeastAttackKindCode);
    MakeTable(world.banditKindTable, kBanditKindCount, BuildBanditKindTable);
    DeriveRosterValues(world.banditKindTable, DefaultArmourRule::kForceOverStrategy);

    SoundDevice& device = *world.soundDevice;
    world.voiceBankA = MakeSoundBank(device, kVoiceBankSize);
    world.voiceBankB = MakeSoundBank(device, kVoiceBankSize);
    const int actions = world.moveTable.Count() + world.skillTable.Count() + world.itemTable.Count() +
                        world.beastAttackTable.Count();
    world.actionBankA = MakeSoundBank(device, kActionSoundsPerAction * actions);
    world.actionBankB = MakeSoundBank(device, kActionSoundsPerAction * actions);

    LoadSoundBanks(world);
}

}  // namespace lc
