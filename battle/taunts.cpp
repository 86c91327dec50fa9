#include "battle/taunts.h"

namespace lc {

void SendBattleTaunt(Game&, int, int) {}
void ShowPeerTaunt(Game&, int, int) {}
void HandlePeerTaunt(Game&, std::string_view) {}

}  // namespace lc
