/*
 * Crafts a special weapon or armour for an own general. ShowCraftingList puts the piece's
 * equipment code in the header row and each own general's roster id in the rows below, then enters
 * ListMode::Crafting. CraftEquipment decodes those values, finds the general again by roster id
 * and hands him to Craft, which checks his held piece against the special one, swaps it in and
 * builds EquipmentReport. World work happens under worldMutex; window updates and the send follow
 * once it is released.
 */
#include "actions/crafting.h"

#include <optional>
#include <vector>

#include "actions/action_feedback.h"
#include "actions/chosen_general.h"
#include "actions/equipment_shop.h"
#include "audio/sound_effects.h"
#include "shell/connection_failure.h"
#include "shell/vocabulary_text.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/armour_table.h"
#include "data/table_lookup.h"
#include "data/weapon_table.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// Returns an empty string when the id is not in the table, so the text shows a blank name instead
// of failing.
std::string NameIn(const EntityArray& table, int id) {
    const GameEntity* record = FindById(table, id);
    return record != nullptr ? record->GetName() : std::string();
}

// The names of the piece's first two skills, whose fragments guide the smith.
std::string SkillName(const World& world, const GameEntity& piece, int position) {
    // Empty when the piece has fewer skills than the position asked for, so a piece with one skill
    // gives an empty second name.
    return piece.GetSkillCount() >= position ? NameIn(world.skillTable, piece.GetSkillAt(position)) : std::string();
}

// Craft fills either refusal alone or shown together with message.
struct CraftOutcome {
    std::string refusal, shown, message;
};

// Crafts the piece for g, or says why not; nothing when there is nothing to craft (a piece
// outside its table). The caller holds the world lock.
std::optional<CraftOutcome> Craft(World& world, GameEntity& g, bool weapon, int pieceId) {
    CraftOutcome outcome;
    const EntityArray& table = weapon ? world.weaponTable : world.armourTable;
    const GameEntity* special = FindById(table, pieceId);
    // Slot 1 holds the piece in hand or worn. Both it and the special piece must be found, or
    // there is nothing to craft.
    const GameEntity* current = FindById(table, weapon ? g.GetWeaponAt(1) : g.GetArmourAt(1));
    if (special == nullptr || current == nullptr) return std::nullopt;
    // Weapons are tested for class before craftability, and armour for series before craftability,
    // so the kind mismatch is reported when both tests fail.
    if (weapon && !CanBuyWeapon(*current, *special)) {
        outcome.refusal = g.GetName() + "使用的是" + WordAt(world.weaponClassNames, current->GetCategory()) +
                          "，不能给他打造" + special->GetName() + "！";
    } else if (!weapon && current->GetSeries() != special->GetSeries()) {
        outcome.refusal = g.GetName() + "穿着的防具与与" + special->GetName() + "不是同类防具！";
    } else if (weapon && !CanCraftWeapon(*current, *special)) {
        outcome.refusal = g.GetName() + "的" + current->GetName() + "不足5级，无法打造出更好的武器！";
    } else if (!weapon && !CanCraftArmour(*current, *special)) {
        outcome.refusal = g.GetName() + "的" + current->GetName() + "不足5级，无法打造出更好的防具！";
    } else {
        outcome.shown = "圣手神匠接过" + g.GetName() + (weapon ? "手中的" : "脱下的") + current->GetName() +
                        "，又参照着" + SkillName(world, *special, 1) + "和" + SkillName(world, *special, 2) +
                        "的残卷，花了很久时间，终于打出了一件" + special->GetName() + "！\r\n" + g.GetName() +
                        "装备上了" + special->GetName() + "！";
        if (weapon)
            g.SetWeaponAt(special->GetId(), 1);
        else
            g.SetArmourAt(special->GetId(), 1);
        // The gold is reported as it stands, since crafting charges nothing.
        outcome.message = WriteMessage(EquipmentReport{world.localPlayer.playerId,
                                                       weapon ? kWeaponReport : kArmourReport, g.GetId(),
                                                       special->GetId(), world.profile.GetGold()});
    }
    return outcome;
}

}  // namespace

void ShowCraftingList(Game& game, int id, int weapon) {
    std::vector<ListItem> items(1);
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const EntityArray& table = weapon != 0 ? world.weaponTable : world.armourTable;
        if (!table.Contains(id)) return;
        const std::string word = weapon != 0 ? "武器" : "防具";
        // Weapon id 7 gives 1007 and armour id 7 gives 2007; CraftEquipment splits the code back
        // with / 1000 and % 1000.
        const int code = (weapon != 0 ? kWeaponKindCode : kArmourKindCode) + id;
        items[0].data = code;
        items[0].text = "古玩铺掌柜说，‘只要再有一件5级的相应" + word + "，我就能请我们的圣手神匠打造" + table[id].GetName() +
                        "！’按光标键选择一名将士，按回车为他打造新" + word + "！";
        // Row i shows the general at position i, but its data is his roster id, not i.
        for (int i = 1; i <= world.ownGenerals.Count(); ++i) {
            const GameEntity& g = world.ownGenerals[i];
            items.push_back({Dec(i) + ". " + g.GetName() + "，手持" + NameIn(world.weaponTable, g.GetWeaponAt(1)) +
                                 "，身披" + NameIn(world.armourTable, g.GetArmourAt(1)),
                             g.GetId()});
        }
        world.listMode = ListMode::Crafting;
    }
    WindowModel& window = game.platform.window;
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetFocus(Control::SelectionList);
}

void CraftEquipment(Game& game, int row) {
    // Row 0 is the header text, not a general.
    if (row < 1) return;
    WindowModel& window = game.platform.window;
    // The header holds the piece, each row the roster id of a general: the list may shift.
    const int code = window.ItemData(Control::SelectionList, 0);
    const int id = window.ItemData(Control::SelectionList, row);
    const bool weapon = code / 1000 == 1;
    // A header code that is neither 1xxx nor 2xxx is ignored without a sound.
    if (!weapon && code / 1000 != 2) return;
    std::string refusal, shown, message;
    bool gone = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const int p = OwnGeneralPosition(world, id);
        gone = p == 0;
        if (!gone) {
            const std::optional<CraftOutcome> outcome = Craft(world, world.ownGenerals[p], weapon, code % 1000);
            // Returning here releases the lock with the guard. Nothing is shown when the piece or
            // the held item is missing from its table.
            if (!outcome) return;
            refusal = outcome->refusal;
            shown = outcome->shown;
            message = outcome->message;
        }
    }
    if (gone) {
        RefuseGeneralGone(game);
        return;
    }
    if (!refusal.empty()) {
        RefuseWithText(game, refusal);
        return;
    }
    PlaySoundEffect(game, "specialweapon");
    window.SetText(Control::DisplayBox, shown);
    // The list is cleared after a craft, so a second Enter finds no rows.
    window.ClearItems(Control::SelectionList);
    window.SetFocus(Control::DisplayBox);
    SendToServer(game, message);
}

}  // namespace lc
