#pragma once
#include <functional>

namespace lc {

struct Game;

inline constexpr const char* kMenuQuit = "退出游戏(&X)";

// Binds the client shell to the platform: the client control's events (connected, failed,
// data, lost), the display box's keys, the menu commands and the game timer's tick. The
// window's menu event is taken over whole: "退出游戏(&X)" runs quit.
void ConnectClientShell(Game& game, std::function<void()> quit);

}  // namespace lc
