#include "client/log_page_request.h"

#include "audio/sound_effects.h"
#include "client/outside_game.h"
#include "shell/connection_failure.h"
#include "shell/fight_state.h"
#include "client/request_turn.h"
#include "core/game.h"

namespace lc {

void ShowLogOrRequestPage(Game& game, std::string (*serverText)(const WorldState&), int pagesMode,
                          std::string (*pageRequest)(int page)) {
    bool isServer;
    {
        std::lock_guard lock(game.world.worldMutex);
        isServer = !game.world.serverState.hostName.empty();
    }
    if (!isServer && RefusedOutsideGame(game)) return;
    const char* refusal = nullptr;
    std::string text, request;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        PlayerRecord& me = world.localPlayer;
        if (!world.serverState.hostName.empty()) {
            text = serverText(world);
        } else if (IsInFight(me.state)) {
            refusal = "ban";
        } else if (IsBusy(game.platform.timer, me)) {
            refusal = "busy";
        } else {
            world.listMode = pagesMode;
            me.busy = 2;
            request = pageRequest(world.logPage);
        }
    }
    WindowModel& window = game.platform.window;
    if (refusal) {
        PlaySoundEffect(game, refusal);
    } else if (request.empty()) {
        window.SetText(Control::DisplayBox, text);
        window.SetCaret(Control::DisplayBox, static_cast<int>(text.size()));
        window.SetFocus(Control::DisplayBox);
        PlaySoundEffect(game, "check");
    } else {
        window.SetEnabled(Control::MoveList, false);
        window.SetEnabled(Control::SelectionList, false);
        SendToServer(game, request);
    }
}

}  // namespace lc
