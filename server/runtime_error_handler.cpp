/*
 * Installs a fatal-error handler that copies the error to the clipboard and, when this instance
 * hosts a server with players, saves the server snapshot before the program ends.
 */
#include "server/runtime_error_handler.h"

#include "core/game.h"
#include "platform/runtime_error.h"
#include "server/server_snapshot.h"

namespace lc {

int HandleRuntimeError(Game& game, int code, const std::string& text) {
    game.platform.clipboard.SetText("错误代码：\r\n" + std::to_string(code) + "\r\n错误 文本：\r\n" + text);
    bool serverWithPlayers;
    {
        // Only the check is made under the world lock; it is released before the save, because
        // SaveServerState takes that lock itself.
        std::lock_guard lock(game.world.worldMutex);
        serverWithPlayers = !game.world.serverState.hostName.empty() && !game.world.playerTable.Empty();
    }
    if (serverWithPlayers) {
        game.platform.timer.SetPeriod(0);
        WaitForSaveThread(game.world, 1000);
        SaveServerState(game);
    }
    return 0;
}

void RegisterRuntimeErrorCallback(Game& game) {
    // The lambda holds game by reference, so game must outlive the registration.
    SetRuntimeErrorHandler([&game](int code, const std::string& text) { return HandleRuntimeError(game, code, text); });
}

}  // namespace lc
