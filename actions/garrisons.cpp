/*
 * Moves generals into and out of city garrisons. TransferGeneral either recalls a posted general,
 * or for a free one starts choosing a target: it stores his roster id in chosenGeneral and the
 * player's cell in localPlayer, enters ListMode::GarrisonTarget and asks the server about that
 * cell. GarrisonChosenGeneral later stations him at the stored cell. WithdrawGarrison clears every
 * own general from the stored cell and gives the city up. Each function decides under worldMutex
 * and plays sounds, redraws and sends after releasing it.
 */
#include "actions/garrisons.h"

#include <mutex>
#include <string>

#include "actions/action_feedback.h"
#include "actions/chosen_general.h"
#include "audio/sound_effects.h"
#include "shell/cell_name.h"
#include "shell/connection_failure.h"
#include "shell/own_generals_list.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "roster/general_table.h"

namespace lc {
namespace {

constexpr int kTransferFee = 5;
constexpr int kMinStaying = 3;   // a recall leaves at least this many behind
constexpr int kMaxGarrison = 10;
constexpr int kWithdrawBusy = 2;

// Counts own generals whose map position equals (x, y); unposted generals sit at (0, 0).
int CountOnDuty(const WorldState& world, int x, int y) {
    int count = 0;
    for (int k = 1; k <= world.ownGenerals.Count(); ++k) {
        const GameEntity& general = world.ownGenerals[k];
        if (general.GetMapX() == x && general.GetMapY() == y) ++count;
    }
    return count;
}

// The cell at (x, y) when it is the player's city; nullptr otherwise.
MapCell* OwnCityAt(World& world, int x, int y) {
    MapCell* cell = CellAt(world.mapGrid, x, y);
    // The owner must equal the local player id, so a free city (owner 0) or another player's city
    // gives nullptr.
    if (cell == nullptr || cell->GetOwner() != world.localPlayer.playerId) return nullptr;
    return cell;
}

}  // namespace

void TransferGeneral(Game& game, int a) {
    enum class Step { None, Recall, Refuse, ChooseTarget, Poor } step = Step::None;
    std::string text, message;
    int voice = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (!world.ownGenerals.Contains(a)) return;
        GameEntity& general = world.ownGenerals[a];
        voice = general.GetKindCode();
        // A map X above 0 marks a general already posted, so this branch recalls him.
        if (general.GetMapX() > 0) {
            const std::string city = CellNameAt(world, general.GetMapX(), general.GetMapY());
            // Strictly more than 3 must be on duty: with 4 there he may leave and 3 remain, but
            // with 3 the recall is refused.
            if (CountOnDuty(world, general.GetMapX(), general.GetMapY()) > kMinStaying) {
                step = Step::Recall;
                text = general.GetName() + "撤离了" + city + "！";
                general.SetMapX(0);
                general.SetMapY(0);
                message = WriteMessage(
                    GarrisonReport{world.localPlayer.playerId, general.GetId(), 0, 0, world.profile.GetGold()});
            } else {
                step = Step::Refuse;
                text = city + "人手不够，不能将" + general.GetName() + "调走！";
            }
        } else if (IsLordInPlay(general)) {
            step = Step::Refuse;
            text = general.GetName() + "是主公，不能被派去守城！";
        } else if (world.profile.GetGold() >= kTransferFee) {
            step = Step::ChooseTarget;
            PlayerRecord& me = world.localPlayer;
            // The cell is saved here so that GarrisonChosenGeneral stations him at this cell, not
            // wherever the profile points later.
            me.cellX = world.profile.GetMapX();
            me.cellY = world.profile.GetMapY();
            world.listMode = ListMode::GarrisonTarget;
            world.chosenGeneral = general.GetId();
            message = WriteMessage(CellLookQuery{me.playerId, me.cellX, me.cellY});
        } else {
            step = Step::Poor;
        }
    }
    switch (step) {
        case Step::None: break;
        case Step::Recall:
            game.platform.window.SetText(Control::DisplayBox, text);
            PlaySoundEffect(game, GeneralVoice(voice, "hey"));
            ShowOwnGeneralsList(game);
            game.platform.window.SetFocus(Control::DisplayBox);
            SendToServer(game, message);  // a recall costs nothing
            break;
        case Step::Refuse: RefuseWithText(game, text); break;
        // Only the gold check is made here. The fee is taken in GarrisonChosenGeneral, which
        // checks the gold again first.
        case Step::ChooseTarget: SendToServer(game, message); break;
        case Step::Poor: RefuseShortOfGold(game, voice); break;
    }
}

void GarrisonChosenGeneral(Game& game) {
    std::string text, message;
    int voice = 0;
    bool full = false, gone = false, poor = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const int x = world.localPlayer.cellX;
        const int y = world.localPlayer.cellY;
        MapCell* city = OwnCityAt(world, x, y);
        // The general is found by his roster id: the list may have shifted since he was chosen.
        const int chosen = OwnGeneralPosition(world, world.chosenGeneral);
        // This tells a general who has left apart from no choice at all; with chosenGeneral 0 the
        // code falls through to "ban".
        gone = chosen == 0 && world.chosenGeneral != 0;
        if (city != nullptr && chosen > 0) {
            GameEntity& general = world.ownGenerals[chosen];
            voice = general.GetKindCode();
            // With 9 on duty one more may join; at 10 he is refused.
            if (CountOnDuty(world, x, y) >= kMaxGarrison) {
                full = true;
                text = city->GetName() + "的守城将士已满10人，不能再派人过去了！";
            } else if (world.profile.GetGold() < kTransferFee) {
                // Spent meanwhile: the fee is refused here rather than taken below zero.
                poor = true;
            } else {
                world.profile.SetGold(world.profile.GetGold() - kTransferFee);
                general.SetMapX(x);
                general.SetMapY(y);
                text = world.localPlayer.nickname + "派" + general.GetName() + "到" + city->GetName() + "驻守。";
                message = WriteMessage(
                    GarrisonReport{world.localPlayer.playerId, general.GetId(), x, y, world.profile.GetGold()});
            }
        }
    }
    if (gone) {
        RefuseGeneralGone(game);
        return;
    }
    if (full) {
        RefuseWithText(game, text);
        return;
    }
    if (poor) {
        RefuseShortOfGold(game, voice);
        return;
    }
    if (message.empty()) {  // not the player's city, or no general chosen
        PlaySoundEffect(game, "ban");
        return;
    }
    PlaySoundEffect(game, GeneralVoice(voice, "hey"));
    PlaySoundEffect(game, "recruit");
    ShowOwnGeneralsList(game);
    ShowActionText(game, text);
    // chosenGeneral is cleared only after a successful send; after a failed send it stays set.
    if (SendToServer(game, message)) {
        std::lock_guard lock(game.world.worldMutex);
        game.world.chosenGeneral = 0;
    }
}

void WithdrawGarrison(Game& game) {
    std::string text, message;
    bool busy = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        PlayerRecord& me = world.localPlayer;
        MapCell* city = OwnCityAt(world, me.cellX, me.cellY);
        // Busy is checked before the city, so a busy player hears "busy" even outside an own city.
        if (me.busy > 0) {
            busy = true;
        } else if (city != nullptr) {
            // The player is marked busy before anything changes, so a repeated call is answered
            // with "busy" while busy stays above 0.
            me.busy = kWithdrawBusy;
            int count = 0;
            for (int k = 1; k <= world.ownGenerals.Count(); ++k) {
                GameEntity& general = world.ownGenerals[k];
                if (general.GetMapX() != me.cellX || general.GetMapY() != me.cellY) continue;
                ++count;
                general.SetMapX(0);
                general.SetMapY(0);
            }
            // The city is given up even when the count is 0, that is, when no general was on duty
            // there.
            city->SetOwner(0);
            const std::string name = city->GetName();
            text = me.nickname + "撤回了驻守" + name + "的" + Dec(count) + "名将官，" + name + "又成了一座空城。";
            message = WriteMessage(CityOwnershipReport{me.playerId, me.cellX, me.cellY, text});
        }
    }
    if (busy) {
        PlaySoundEffect(game, "busy");
        return;
    }
    if (message.empty()) {
        PlaySoundEffect(game, "ban");
        return;
    }
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, text);
    PlaySoundEffect(game, "esccity");
    // Focus moves to the display box only when the send succeeded.
    if (SendToServer(game, message)) window.SetFocus(Control::DisplayBox);
}

}  // namespace lc
