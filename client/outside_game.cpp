#include "client/outside_game.h"

#include "actions/action_feedback.h"
#include "core/game.h"
#include "shell/start_playing.h"

namespace lc {

const char* GameConnectionLostText(const Game& game) {
    return game.serverSaidWhy ? kGameClosedByServer : kGameConnectionLost;
}

bool RefusedOutsideGame(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        if (game.world.localPlayer.playerId != 0 && game.platform.client.IsConnected()) return false;
    }
    // A game that has started keeps its timer running after the connection is lost.
    RefuseWithText(game, HasStartedPlaying(game) ? GameConnectionLostText(game)
                                                 : "你还没有进入游戏。请先在文件菜单中选择‘新游戏_首次连接服务器’或"
                                                   "‘继续游戏_重连服务器’，进入游戏后再使用此功能。");
    return true;
}

}  // namespace lc
