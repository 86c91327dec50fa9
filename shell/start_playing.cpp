#include "shell/start_playing.h"

#include <cstdio>

#include "audio/sound_effects.h"
#include "core/game.h"

namespace lc {
namespace {

std::string DateTimeText(const WallTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

void StartPlaying(Game& game) {
    WindowModel& window = game.platform.window;
    for (const char* item : {"继续游戏_重连服务器(&C)", "新游戏_首次连接服务器(&N)", "建立服务器(&S)",
                             "从推荐服务器IP进入新游戏或继续游戏(&I)"})
        window.SetMenuEnabled(item, false);
    game.platform.timer.SetPeriod(1000);
    PlayMusic(game, "huaxia");
    const std::string line = "本次连线时间：" + DateTimeText(game.platform.clock.Now()) + "。";
    std::lock_guard lock(game.world.worldMutex);
    game.world.localPlayer.history.Append(line);
}

bool HasStartedPlaying(const Game& game) { return game.platform.timer.Running(); }

}  // namespace lc
