#include "actions/move_list.h"

#include <string>

#include "actions/garrisons.h"
#include "actions/riddle_hunt.h"
#include "actions/stance.h"
#include "audio/sound_effects.h"
#include "shell/army_power.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// Seconds a player stays in a cell before moving on, less the profile's stay bonus.
constexpr int kStaySeconds = 30;
// Gold a player must carry to set out.
constexpr int kTravelGold = 10;
// The throttle a look or move sets, and a city description.
constexpr int kLookBusy = 1;
constexpr int kDescriptionBusy = 2;

// What a key handler decided under the lock, carried out after it is released.
struct Outcome {
    std::string refusal;      // "ban" with this text as the display box's whole text
    std::string sound;        // a sound alone
    std::string message;      // a request to the server
};

void CarryOut(Game& game, const Outcome& outcome, bool reportFailedSend) {
    if (!outcome.refusal.empty()) {
        PlaySoundEffect(game, "ban");
        game.platform.window.SetText(Control::DisplayBox, outcome.refusal);
        game.platform.window.SetFocus(Control::DisplayBox);
    } else if (!outcome.sound.empty()) {
        PlaySoundEffect(game, outcome.sound);
    } else if (!outcome.message.empty()) {
        if (reportFailedSend)
            SendToServer(game, outcome.message);
        else
            game.platform.client.Send(outcome.message);
    }
}

// Claims the request throttle; while a request is still pending, false with the sound "busy".
bool ClaimThrottle(PlayerRecord& me, int busy, Outcome& outcome) {
    if (me.busy > 0) {
        outcome.sound = "busy";
        return false;
    }
    me.busy = busy;
    return true;
}

// A one-digit field holds 0..9; a look beyond that is off the board anyway.
bool FitsDigit(int value) { return value >= 0 && value <= 9; }

}  // namespace

std::optional<std::pair<int, int>> ArrowStep(int keyCode) {
    switch (keyCode) {
        case vk::kUp: return std::pair{0, 1};
        case vk::kDown: return std::pair{0, -1};
        case vk::kLeft: return std::pair{-1, 0};
        case vk::kRight: return std::pair{1, 0};
        default: return std::nullopt;
    }
}

void MoveOneCell(Game& game, int keyCode) {
    const auto step = ArrowStep(keyCode);
    if (!step) return;
    Outcome outcome;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        PlayerRecord& me = world.localPlayer;
        const GameProfile& profile = world.profile;
        const GameEntity& task = world.currentTask;
        const int stay = kStaySeconds - profile.GetStayBonus();
        if (me.lastActionTime >= 1 && world.gameClock - me.lastActionTime < stay) {
            const MapCell* here = CellAt(world.mapGrid, profile.GetMapX(), profile.GetMapY());
            outcome.refusal = "你在" + (here != nullptr ? here->GetName() : std::string()) + "停留时间不足" + Dec(stay) +
                              "秒，现在还不能离开这里！";
        } else if (profile.GetGold() < kTravelGold) {
            outcome.refusal = "你身边连10两黄金都没带，何以游历祖国大好河山？！";
        } else if (me.state != 0 && !task.GetName().empty() && task.GetStatus() == 0) {
            outcome.refusal = "你肩负重任，怎么还这样缩头藏脑的？还不快快现身，光明正大地去执行任务！？";
        } else if (ClaimThrottle(me, kLookBusy, outcome)) {
            // Claimed before the board check: a second step against the edge is answered "busy".
            const int x = profile.GetMapX() + step->first;
            const int y = profile.GetMapY() + step->second;
            if (!OnBoard(x, y)) {
                outcome.sound = "barrier";
            } else {
                me.lastActionTime = world.gameClock;
                const int cheapSteps = ReadNumber(world.lowTollSteps);
                if (cheapSteps > 0) world.lowTollSteps = Dec(cheapSteps - 1);
                const int cheapToll = ReadNumber(world.lowTollSteps) > 0 ? 1 : 0;
                outcome.message = WriteMessage(MoveRequest{me.playerId, x, y, cheapToll, ComputeArmyPower(world)});
            }
        }
    }
    CarryOut(game, outcome, true);
}

void LookAtNeighbourCell(Game& game, int keyCode) {
    const auto step = ArrowStep(keyCode);
    if (!step) return;
    Outcome outcome;
    {
        std::lock_guard lock(game.world.worldMutex);
        PlayerRecord& me = game.world.localPlayer;
        if (ClaimThrottle(me, kLookBusy, outcome)) {
            // The server answers a look off the board with "barrier"; only a target that a
            // one-digit field cannot carry is answered here, the same way.
            const int x = me.cellX + step->first;
            const int y = me.cellY + step->second;
            if (FitsDigit(x) && FitsDigit(y))
                outcome.message = WriteMessage(CellLookQuery{me.playerId, x, y});
            else
                outcome.sound = "barrier";
        }
    }
    CarryOut(game, outcome, true);
}

void RequestCityDescription(Game& game) {
    Outcome outcome;
    {
        std::lock_guard lock(game.world.worldMutex);
        PlayerRecord& me = game.world.localPlayer;
        if (ClaimThrottle(me, kDescriptionBusy, outcome))
            outcome.message = WriteMessage(CityDescriptionQuery{me.cellX, me.cellY});
    }
    CarryOut(game, outcome, false);
}

void OnMoveListKeyPressed(Game& game, int keyCode, int modifiers) {
    int listMode;
    bool stanceFree;
    {
        std::lock_guard lock(game.world.worldMutex);
        listMode = game.world.listMode;
        stanceFree = CanCycleStance(game.world);
    }
    const bool mapView = listMode == ListMode::MapView;
    const bool lookMode = mapView || listMode == ListMode::GarrisonTarget;
    const bool arrow = ArrowStep(keyCode).has_value();
    if (keyCode == vk::kSpace && modifiers == 0 && lookMode)
        RequestCityDescription(game);
    else if (arrow && modifiers == kModCtrl && mapView)
        MoveOneCell(game, keyCode);
    else if (arrow && modifiers == 0 && lookMode)
        LookAtNeighbourCell(game, keyCode);
    else if (keyCode == vk::kReturn && modifiers == 0 && mapView)
        SearchForRiddle(game);
    else if (keyCode == vk::kReturn && modifiers == 0 && listMode == ListMode::GarrisonTarget)
        GarrisonChosenGeneral(game);
    else if (keyCode == vk::kEscape && modifiers == 0 && stanceFree)
        CycleStance(game);
    else if (keyCode == vk::kDelete && modifiers == 0 && mapView)
        WithdrawGarrison(game);
}

}  // namespace lc
