#include "battle/peer_battle_relay.h"

#include "core/game.h"

namespace lc {

void ReceiveFieldGeneral(Game&, std::string_view) {}
void ReceiveBattleMove(Game&, std::string_view) {}

}  // namespace lc
