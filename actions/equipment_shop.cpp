/*
 * Runs the equipment shop for one general. ShowEquipmentShop lists what the current city's two
 * stock codes put on sale; the header row carries the general's roster id and each line the item's
 * equipment code. BuyEquipment takes that code and the header id, finds the general again, checks
 * the weapon class and the gold, pays, equips slot 1 and sends EquipmentReport. Both functions
 * take worldMutex for world state and do window, sound and network work after releasing it.
 */
#include "actions/equipment_shop.h"

#include <vector>

#include "actions/action_feedback.h"
#include "actions/chosen_general.h"
#include "audio/sound_effects.h"
#include "shell/connection_failure.h"
#include "shell/vocabulary_text.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/armour_table.h"
#include "data/map_grid.h"
#include "data/shop_stock.h"
#include "data/table_lookup.h"
#include "data/weapon_table.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

ListItem ShopLine(int number, const GameEntity& item, int code) {
    return {Dec(number) + ". " + item.GetName() + "：" + Dec(item.GetPrice()) + "两黄金", code};
}

}  // namespace

void ShowEquipmentShop(Game& game, int p) {
    std::vector<ListItem> items(1);
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (!world.ownGenerals.Contains(p)) return;
        const MapCell* here = CellAt(world.mapGrid, world.profile.GetMapX(), world.profile.GetMapY());
        const std::string city = here != nullptr ? here->GetName() : std::string();
        if (here != nullptr) {
            // Stock code 1 selects the weapons and stock code 2 the armour. With no cell at the
            // player's position, both stay unlisted.
            for (int id : WeaponsOnSale(here->GetStockCodeAt(1), world.weaponTable))
                items.push_back(ShopLine(static_cast<int>(items.size()), world.weaponTable[id], kWeaponKindCode + id));
            for (int id : ArmourOnSale(here->GetStockCodeAt(2), world.armourTable))
                items.push_back(ShopLine(static_cast<int>(items.size()), world.armourTable[id], kArmourKindCode + id));
        }
        // The count excludes the header line.
        const int onSale = static_cast<int>(items.size()) - 1;
        if (onSale >= 1)
            items[0] = {city + "有以下" + Dec(onSale) + "种装备出售，按光标键选择一种，按空格查看，按回车键为" +
                            world.ownGenerals[p].GetName() + "购买并装备。",
                        world.ownGenerals[p].GetId()};
        else
            items[0] = {city + "没有任何装备出售。", 0};
        world.listMode = ListMode::EquipmentShop;
    }
    WindowModel& window = game.platform.window;
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetFocus(Control::SelectionList);
    PlaySoundEffect(game, "list");
}

void BuyEquipment(Game& game, int code) {
    const int id = game.platform.window.ItemData(Control::SelectionList, 0);
    // A 1xxx code is a weapon and a 2xxx code armour; anything else finds no item and returns
    // unchanged.
    const bool weapon = code / 1000 == 1;
    std::string refusal, shown, message, pullSound;
    int shortOfGoldVoice = 0;
    bool gone = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const int p = OwnGeneralPosition(world, id);
        const GameEntity* item = nullptr;
        if (weapon)
            item = FindById(world.weaponTable, code % 1000);
        else if (code / 1000 == 2)
            item = FindById(world.armourTable, code % 1000);
        if (item == nullptr) return;
        if (p == 0) {
            gone = true;
        } else {
            GameEntity& g = world.ownGenerals[p];
            const GameEntity* wielded = FindById(world.weaponTable, g.GetWeaponAt(1));
            GameProfile& profile = world.profile;
            // Only weapons are checked: he must wield a weapon found in the table, of a matching
            // class. When no wielded weapon is found, the refusal names class 0.
            if (weapon && (wielded == nullptr || !CanBuyWeapon(*wielded, *item))) {
                const int heldClass = wielded != nullptr ? wielded->GetCategory() : 0;
                refusal = g.GetName() + "使用的是" + WordAt(world.weaponClassNames, heldClass) + "，不能购买" +
                          item->GetName() + "!";
            } else if (profile.GetGold() >= item->GetPrice()) {
                profile.SetGold(profile.GetGold() - item->GetPrice());
                // The sound is chosen by the item's category, so category 3 gives "pull3_1".
                pullSound = "pull" + Dec(item->GetCategory()) + "_1";
                if (weapon)
                    g.SetWeaponAt(item->GetId(), 1);
                else
                    g.SetArmourAt(item->GetId(), 1);
                shown = g.GetName() + "花" + Dec(item->GetPrice()) + "两黄金买下一件" + item->GetName() + "并装备上了。";
                message = WriteMessage(EquipmentReport{world.localPlayer.playerId,
                                                       weapon ? kWeaponReport : kArmourReport, g.GetId(),
                                                       item->GetId(), profile.GetGold()});
            } else {
                // The class check comes before gold, so the class refusal wins when both fail.
                shortOfGoldVoice = g.GetKindCode();
            }
        }
    }
    if (gone) {
        RefuseGeneralGone(game);
        return;
    }
    if (!refusal.empty()) {
        RefuseWithText(game, refusal);
    } else if (!message.empty()) {
        PlaySoundEffect(game, "buy");
        PlaySoundEffect(game, pullSound);
        ShowActionText(game, shown);
        SendToServer(game, message);
    } else {
        RefuseShortOfGold(game, shortOfGoldVoice);
    }
}

}  // namespace lc
