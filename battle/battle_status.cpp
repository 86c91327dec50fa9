#include "battle/battle_status.h"

namespace lc {

std::string BattleGeneralCard(const WorldState&, const GameEntity&, bool) { return {}; }
void ShowBattleGeneralStatus(Game&, const std::string&, bool) {}
void HandlePeerGeneralStatusQuery(Game&, std::string_view) {}

}  // namespace lc
