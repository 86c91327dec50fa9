#include "client/client_disconnected.h"

#include "audio/sound_effects.h"
#include "core/game.h"
#include "core/list_mode.h"

namespace lc {

void OnClientDisconnected(Game& game) {
    PlaySoundEffect(game, "offline");
    game.platform.window.ClearItems(Control::SelectionList);
    std::lock_guard lock(game.world.worldMutex);
    game.world.listMode = ListMode::Idle;
}

}  // namespace lc
