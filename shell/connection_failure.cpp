#include "shell/connection_failure.h"

#include "audio/sound_effects.h"
#include "core/game.h"
#include "core/list_mode.h"

namespace lc {

void ShowConnectionFailure(Game& game) {
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox,
                   "非常抱歉，连接服务器失败，请检查网络，如需重新游戏，请重启游戏后点击继续游戏。");
    window.SetFocus(Control::DisplayBox);
    PlaySoundEffect(game, "offline");
    std::lock_guard lock(game.world.worldMutex);
    game.world.listMode = ListMode::Idle;
    if (game.connectionLost) game.connectionLost(game.world);
}

bool SendToServer(Game& game, const std::string& message) {
    if (game.platform.client.Send(message)) return true;
    ShowConnectionFailure(game);
    return false;
}

}  // namespace lc
