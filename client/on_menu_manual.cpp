#include "client/on_menu_manual.h"

#include "core/game.h"

namespace lc {

void OnMenuManual(Game& game) { game.platform.links.Open(kManualFile); }

}  // namespace lc
