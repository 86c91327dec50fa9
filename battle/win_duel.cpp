#include "battle/win_duel.h"

namespace lc {

void WinDuel(Game&, int) {}
void HandleGeneralFallen(Game&, std::string_view) {}

}  // namespace lc
