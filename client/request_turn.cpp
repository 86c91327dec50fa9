#include "client/request_turn.h"

#include "audio/sound_effects.h"
#include "core/game.h"

namespace lc {

bool TakeRequestTurn(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        int& busy = game.world.localPlayer.busy;
        if (busy <= 0) {
            busy = 2;
            return true;
        }
    }
    PlaySoundEffect(game, "busy");
    return false;
}

}  // namespace lc
