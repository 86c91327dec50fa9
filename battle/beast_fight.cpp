#include "battle/beast_fight.h"

namespace lc {

void StartBeastFight(Game&, int, int) {}
void HandleBeastEncounter(Game&, std::string_view) {}

}  // namespace lc
