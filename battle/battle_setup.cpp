#include "battle/battle_setup.h"

#include "core/game.h"

namespace lc {

void EnterBattle(Game&, int, int, const std::string&, int, int) {}
void HandleBattleStart(Game&, std::string_view) {}
void HandleArenaMatchStart(Game&, std::string_view) {}
void ChallengePlayer(Game&, int) {}
void SendGeneralToBattle(Game&, int) {}
void ResetOwnItemUses(WorldState&) {}
void OpenTurnMenus(Game&) {}

}  // namespace lc
