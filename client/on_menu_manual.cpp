#include "client/on_menu_manual.h"

#include "core/game.h"

namespace lc {

void OnMenuManual(Game& game) { game.platform.links.Open("游戏操作说明.html"); }

}  // namespace lc
