#pragma once
#include <functional>

namespace lc {

struct Game;

inline constexpr const char* kMenuQuit = "退出游戏(&X)";

// Binds the client shell to the platform: the client control's events (connected, failed,
// data, lost), the keys of every control, the menu commands, the close query, the tray and the
// game timer's tick. The window's menu event is taken over whole: "退出游戏(&X)" runs quit;
// the close query stores the player's choices through writePlayerConfig.
void ConnectClientShell(Game& game, std::function<void()> quit,
                        std::function<void(Game&)> writePlayerConfig = [](Game&) {});

}  // namespace lc
