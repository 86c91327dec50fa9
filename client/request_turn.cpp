#include "client/request_turn.h"

#include "audio/sound_effects.h"
#include "core/game.h"

namespace lc {

bool TakeRequestTurn(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        PlayerRecord& me = game.world.localPlayer;
        if (!IsBusy(game.platform.timer, me)) {
            me.busy = 2;
            return true;
        }
    }
    PlaySoundEffect(game, "busy");
    return false;
}

bool IsBusy(const GameTimer& timer, const PlayerRecord& me) { return me.busy > 0 && timer.Running(); }

}  // namespace lc
