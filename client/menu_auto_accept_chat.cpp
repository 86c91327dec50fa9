#include "client/menu_auto_accept_chat.h"

#include "audio/sound_effects.h"
#include "core/game.h"
#include "protocol/wire_messages.h"

namespace lc {

void ReportChatMark(Game& game) {
    const bool accepts = game.platform.window.MenuChecked(kMenuAutoAcceptChat);
    int self;
    {
        std::lock_guard lock(game.world.worldMutex);
        self = game.world.localPlayer.playerId;
    }
    game.platform.client.Send(WriteMessage(ChatAcceptReport{self, accepts ? 1 : 0}));
}

void OnMenuAutoAcceptChat(Game& game) {
    WindowModel& window = game.platform.window;
    const bool accepts = !window.MenuChecked(kMenuAutoAcceptChat);
    window.SetMenuChecked(kMenuAutoAcceptChat, accepts);
    if (accepts) PlaySoundEffect(game, "setok");
    ReportChatMark(game);
}

}  // namespace lc
