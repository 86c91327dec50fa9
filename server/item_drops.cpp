/*
 * Decides whether a duel leaves a piece of the general's gear on the ground. DropBattleItem
 * filters by player state and stamina lost, and picks the cell: the hunt position or the battle
 * cell. It then lets DrawPiece choose the piece, encodes and names it, and places it unless the
 * cell already has it.
 */
#include "server/item_drops.h"

#include <algorithm>
#include <optional>

#include "core/game.h"
#include "data/item_code.h"
#include "data/map_grid.h"
#include "data/table_lookup.h"
#include "server/scrap_texts.h"
#include "server/server_send.h"

namespace lc {
namespace {

// The player state shared by task battles and beast hunts; IsHunting tells the two apart by
// whether a beast is engaged with the player.
constexpr int kTaskOrBeastBattle = 5;

struct Drop {
    ItemCode code;
    std::string sound;
};

bool IsHunting(const WorldState& world, int playerIndex) {
    return std::any_of(world.beasts.begin(), world.beasts.end(),
                       [&](const GameEntity& beast) { return beast.GetEngagement() == playerIndex; });
}

// The piece that falls from the general, drawn at random; nullopt when the draw names gear he
// lacks (no skills, or a weapon or armour outside the tables).
std::optional<Drop> DrawPiece(const WorldState& world, Random15& random, const GameEntity& general) {
    // Each of the three kinds has an equal chance. Only the first weapon and armour slot is read,
    // and a skill fragment carries part 0 and a randomly chosen skill id.
    switch (random.Range(1, 3)) {
    case 1: {
        const int part = random.Range(1, kWeaponPartCount);
        const GameEntity* weapon = FindById(world.weaponTable, general.GetWeaponAt(1));
        if (weapon == nullptr) return std::nullopt;
        return Drop{{kWeaponPart, part, weapon->GetId()}, WeaponDropSound(*weapon)};
    }
    case 2: {
        const int part = random.Range(1, kArmourPartCount);
        const GameEntity* armour = FindById(world.armourTable, general.GetArmourAt(1));
        if (armour == nullptr) return std::nullopt;
        return Drop{{kArmourPart, part, armour->GetId()}, ArmourDropSound(*armour)};
    }
    default:
        if (general.GetSkillCount() == 0) return std::nullopt;
        return Drop{{kScrollFragment, 0, general.GetSkillAt(random.Range(1, general.GetSkillCount()))}, "drop_book"};
    }
}

}  // namespace

void DropBattleItem(Game& game, int playerIndex, int generalId, int staminaBefore, int reportedStamina) {
    WorldState& world = game.world;
    const PlayerRecord& player = world.playerTable[playerIndex];
    const bool hunting = player.state == kTaskOrBeastBattle && IsHunting(world, playerIndex);
    // A task battle against bandits or robbers leaves nothing behind.
    if (player.state == kTaskOrBeastBattle && !hunting) return;
    const GameEntity& general = world.roster[generalId];
    const int before = staminaBefore;
    const int loss = before - reportedStamina;
    MapCell* cell = hunting ? CellAt(world.mapGrid, player.mapX, player.mapY)
                            : CellAt(world.mapGrid, player.cellX, player.cellY);
    if (cell == nullptr) return;
    // Example with maximum stamina 100 and 90 before: a reported 50 loses 40, which is above both
    // 20 and 30, so a piece may fall. A reported 65 loses 25, which is not above 30, so nothing
    // falls.
    if (loss <= general.GetMaxHp() / 5 || loss <= before / 3 || reportedStamina <= 0) return;
    const std::optional<Drop> drop = DrawPiece(world, game.random, general);
    if (!drop) return;
    // The random draw is already spent here, even when encoding, naming or the duplicate check
    // then places nothing.
    const int code = EncodeItemCode(drop->code);
    const std::optional<std::string> name = ScrapDropText(world, drop->code);
    if (code == 0 || !name) return;
    const auto& ground = cell->GroundItems();
    if (std::find(ground.begin(), ground.end(), code) != ground.end()) return;
    cell->InsertGroundItem(code);
    AppendNews(world, general.GetName() + "掉落了一片" + *name + "。");
    SendTo(game, player.clientAddress, PlaySound{drop->sound});
}

}  // namespace lc
