#include "battle/campaign_end.h"

namespace lc {

void ResetGeneralAfterBattle(WorldState&, int) {}
void ResetBattleObjects(WorldState&) {}
void DrawNextEnemy(Game&) {}
void WinCampaign(Game&, bool) {}
void HandleOpponentGone(Game&, std::string_view) {}
void HandleBattleWithdrawal(Game&, std::string_view) {}

}  // namespace lc
