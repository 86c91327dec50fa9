#include "server/proclamations.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "core/game.h"
#include "server/free_generals.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int kRally = 1;
constexpr int kFinalBattle = 4;
constexpr int kEndOfGame = 5;
constexpr int kRallyPlayerLimit = 15;        // this many online players need no rally
constexpr int kFinalBattleFreeLimit = 11;    // this many free generals: too early for the last battle
constexpr int kEndOfGameFreeLimit = 21;      // this many free generals: too early to end

int OnlineCount(const World& world) {
    int count = 0;
    for (const PlayerRecord& player : world.playerTable)
        if (!player.clientAddress.empty()) ++count;
    return count;
}

// The refusal text while the state of the game does not fit the proclamation, else none.
std::optional<std::string> Refusal(const World& world, int number) {
    if (number == kRally && OnlineCount(world) >= kRallyPlayerLimit) return "现在玩家已经不少了，不用再号召了。";
    if (number == kFinalBattle && CountFreeGenerals(world) >= kFinalBattleFreeLimit)
        return "现在还有不少将士未被招收，现在决战为时尚早。";
    if (number == kEndOfGame && CountFreeGenerals(world) >= kEndOfGameFreeLimit)
        return "尚有不少将士未遇明主，现在结束列城烽烟为时尚早。";
    return std::nullopt;
}

}  // namespace

void SendProclamation(Game& game, int number) {
    World& world = game.world;
    bool busy = false;
    std::optional<std::string> refusal;
    {
        std::lock_guard lock(world.worldMutex);
        if (!world.proclamations.Contains(number) || number > kEndOfGame) return;
        busy = world.localPlayer.busy > 0;
        if (!busy) refusal = Refusal(world, number);
        if (!busy && !refusal) {
            world.localPlayer.busy = kProclamationBusyTicks;
            AppendNews(world, "烽烟昭告：" + world.proclamations[number]);
            for (const PlayerRecord& player : world.playerTable) SendTo(game, player.clientAddress, Proclamation{number});
        }
    }
    if (busy) {
        PlaySoundEffect(game, "busy");
    } else if (refusal) {
        WindowModel& window = game.platform.window;
        window.SetText(Control::DisplayBox, *refusal);
        window.SetFocus(Control::DisplayBox);
        PlaySoundEffect(game, "ban");
    }
}

}  // namespace lc
