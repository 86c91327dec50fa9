#include "client/window_tray.h"

#include "core/game.h"

namespace lc {

void HideWindowInTray(Game& game) {
    std::string title;
    {
        std::lock_guard lock(game.world.worldMutex);
        title = game.world.profile.GetTitle();
    }
    WindowModel& window = game.platform.window;
    window.ShowTrayIcon("点此显示" + title + "界面。");
    window.SetWindowVisible(false);
}

void OnWindowTrayEvent(Game& game, int kind) {
    if (kind != 1 && kind != 2) return;
    WindowModel& window = game.platform.window;
    window.SetWindowVisible(true);
    window.RemoveTrayIcon();
}

}  // namespace lc
