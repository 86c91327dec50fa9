#include "client/server_notices.h"

#include <algorithm>

#include "audio/sound_effects.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "protocol/wire_messages.h"

namespace lc {

void ShowChallengeBlocked(Game& game, std::string_view text) {
    const ReadResult<ChallengeBlocked> blocked = ReadMessage<ChallengeBlocked>(text);
    if (!blocked) return;
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.state = 0;
    }
    PlaySoundEffect(game, "no");
    const char* why = blocked->state == 1   ? "已在战斗中，不能再挑战他了！"
                      : blocked->state == 2 ? "已挂起免战牌，无法挑战他了。"
                                            : "不见了……";
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, std::string("对方") + why);
    window.SetFocus(Control::DisplayBox);
}

void SendBattleLogToWatcher(Game& game, std::string_view text) {
    const ReadResult<WatchRequestNotice> notice = ReadMessage<WatchRequestNotice>(text);
    if (!notice) return;
    PeerText answer;
    answer.peerIndex = notice->watcherIndex;
    {
        std::lock_guard lock(game.world.worldMutex);
        const PlayerRecord& self = game.world.localPlayer;
        answer.senderIndex = self.playerId;
        const Array1<std::string>& log = self.battleLog;
        // A blank record's log is one empty line: nothing has been told yet.
        const bool blank = log.Count() == 1 && log[1].empty();
        for (int i = std::max(1, log.Count() - 9); !blank && i <= log.Count(); ++i) answer.text += log[i] + "\r\n";
    }
    SendToServer(game, WriteMessage(answer));
}

}  // namespace lc
