#include "client/menu_view_position.h"

#include "audio/sound_effects.h"
#include "client/outside_game.h"
#include "shell/connection_failure.h"
#include "client/request_turn.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "protocol/wire_messages.h"

namespace lc {

void OnMenuViewPosition(Game& game) {
    if (RefusedOutsideGame(game)) return;
    std::string request;
    const char* refusal = nullptr;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        PlayerRecord& me = world.localPlayer;
        if (me.state == 1 || me.state == 5) {
            refusal = "ban";
        } else if (IsBusy(game.platform.timer, me)) {
            refusal = "busy";
        } else {
            me.busy = 2;
            me.cellX = world.profile.GetMapX();
            me.cellY = world.profile.GetMapY();
            world.listMode = ListMode::MapView;
            request = WriteMessage(CellLookQuery{.playerIndex = me.playerId, .x = me.cellX, .y = me.cellY});
        }
    }
    if (refusal) {
        PlaySoundEffect(game, refusal);
        return;
    }
    SendToServer(game, request);
}

}  // namespace lc
