#include "client/client_disconnected.h"

#include <cstdint>

#include "audio/sound_effects.h"
#include "battle/campaign_end.h"
#include "client/connect_commands.h"
#include "client/outside_game.h"
#include "shell/start_playing.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "shell/show_in_display_box.h"

namespace lc {
namespace {

// The server closes a connection right after the words that say why; a line that goes later has
// nothing to do with the words before it (an ordinary reply, and the network fails a while after).
constexpr int64_t kServerClosingWordsMs = 1000;

}  // namespace

void OnClientDisconnected(Game& game) {
    game.serverSaidWhy =
        game.serverWordsAtMs && game.platform.clock.SteadyMs() - *game.serverWordsAtMs <= kServerClosingWordsMs;
    game.loginStep = LoginStep::None;
    PlaySoundEffect(game, "offline");
    WindowModel& window = game.platform.window;
    window.ClearItems(Control::SelectionList);
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.listMode = ListMode::Idle;
        EndDuelWithoutResult(game.world);
    }
    const bool playing = HasStartedPlaying(game);
    // Before the game has started (a refused login, say) the player may try again at once; a box
    // of the login still open has nobody to answer to any more.
    if (!playing) {
        game.platform.dialogs.CloseTextBoxes();
        SetConnectMenusEnabled(window, true);
    }
    // Below what the server said last, such as the reason of a refusal.
    AppendToDisplayBox(window,
                       playing ? GameConnectionLostText(game) : "与服务器的连接已经断开。您可以从文件菜单重新连接服务器。",
                       AppendedLine::FocusTaken);
}

}  // namespace lc
