#include "client/selection_list_keys.h"

#include "actions/arena_entry.h"
#include "actions/city_action_menu.h"
#include "actions/city_attack.h"
#include "actions/coin_shop_purchase.h"
#include "actions/courting.h"
#include "actions/crafting.h"
#include "actions/equipment_shop.h"
#include "actions/riddle_hunt.h"
#include "actions/stance.h"
#include "actions/task_office.h"
#include "audio/sound_effects.h"
#include "battle/battle_setup.h"
#include "battle/taunts.h"
#include "battle/use_battle_move.h"
#include "battle/withdrawal.h"
#include "client/action_equipment_views.h"
#include "client/connect_commands.h"
#include "shell/fight_state.h"
#include "server/proclamations.h"
#include "client/general_status_view.h"
#include "client/player_record_query.h"
#include "client/window_tray.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"

namespace lc {
namespace {

// What a key needs to know of the world, read once under the lock.
struct KeyContext {
    int listMode = 0;
    int state = 0;
    int generals = 0;
    bool isServer = false;
    std::string title;
};

KeyContext ReadContext(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    const World& world = game.world;
    return {world.listMode, world.localPlayer.state, world.ownGenerals.Count(), !world.serverState.hostName.empty(),
            world.profile.GetTitle()};
}

void ChooseServerLine(Game& game, int p, const std::string& title) {
    const std::string address = ServerAddressOfLine(game.platform.window.ItemText(Control::SelectionList, p), title);
    std::lock_guard lock(game.world.worldMutex);
    game.world.chosenServerAddress = address;
}

}  // namespace

std::string ServerAddressOfLine(const std::string& line, const std::string& title) {
    const std::string prefix = title + "00区：";
    return Mid(line, static_cast<int>(prefix.size()) + 1);
}

void ShowSelectionDetails(Game& game, int p) {
    const KeyContext context = ReadContext(game);
    const int v = game.platform.window.ItemData(Control::SelectionList, p);
    switch (context.listMode) {
        case ListMode::Generals: ShowGeneralStatus(game, v); break;
        case ListMode::Players: RequestPlayerRecord(game, v); break;
        case ListMode::BattleActions: ShowActionDetails(game, p); break;
        case ListMode::ServerList:
            ChooseServerLine(game, p, context.title);
            OnMenuReconnect(game);
            break;
        case ListMode::CoinShop: ShowActionDetails(game, v); break;
        case ListMode::EquipmentShop: ShowEquipmentDetails(game, v); break;
        case ListMode::GarrisonPicker: ToggleGarrisonPick(game, p); break;
        default: break;
    }
}

void PerformSelection(Game& game, int p) {
    const KeyContext context = ReadContext(game);
    const int v = game.platform.window.ItemData(Control::SelectionList, p);
    const bool fighting = IsInFight(context.state);
    switch (context.listMode) {
        case ListMode::Players: ChallengePlayer(game, p); break;
        case ListMode::Generals:
            // In a fight only some generals are listed, so the line's value names the general;
            // outside one every general is, in order, so the line is his index.
            if (fighting) {
                SendGeneralToBattle(game, v);
            } else {
                ShowCityActionMenu(game, p);
                PlaySoundEffect(game, "list");
            }
            break;
        case ListMode::BattleActions:
            if (fighting) UseBattleMove(game, p);
            break;
        case ListMode::GeneralActions: PerformCityAction(game, p); break;
        case ListMode::ServerList:
            ChooseServerLine(game, p, context.title);
            OnMenuFirstConnect(game);
            break;
        case ListMode::CoinShop: BuyCoinShopItem(game, v); break;
        case ListMode::EquipmentShop: BuyEquipment(game, v); break;
        case ListMode::RiddleAnswers: AnswerRiddle(game, v); break;
        case ListMode::GarrisonPicker: ConfirmGarrison(game); break;
        case ListMode::Talents: CourtTalent(game, v); break;
        case ListMode::TaskOffice: HandleTaskOffice(game, p); break;
        case ListMode::Crafting: CraftEquipment(game, p); break;
        case ListMode::Arenas: EnterArena(game, p); break;
        case ListMode::Proclamations: SendProclamation(game, v); break;
        default: break;
    }
}

void OnSelectionListKeyPressed(Game& game, int keyCode, int modifiers) {
    const int p = game.platform.window.Current(Control::SelectionList);
    if (keyCode == vk::kSpace && modifiers == 0) {
        if (p >= 1) ShowSelectionDetails(game, p);
        return;
    }
    if (keyCode == vk::kReturn && modifiers == 0) {
        if (p >= 1) PerformSelection(game, p);
        return;
    }
    const KeyContext context = ReadContext(game);
    if (IsTauntKey(keyCode, modifiers) && context.state == 1) {
        SendBattleTaunt(game, modifiers, keyCode);
        return;
    }
    if (keyCode != vk::kEscape || modifiers != 0) return;
    const bool fighting = IsInFight(context.state);
    if (context.generals >= 1 && !fighting && !context.isServer)
        CycleStance(game);
    else if (context.isServer)
        HideWindowInTray(game);
    else if (fighting && (context.listMode == ListMode::AfterBattle || context.listMode == ListMode::Generals))
        WithdrawFromBattle(game, 0);
}

}  // namespace lc
