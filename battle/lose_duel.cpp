#include "battle/lose_duel.h"

namespace lc {

void LoseDuel(Game&, int) {}
void HandleFallenConfirmation(Game&, std::string_view) {}

}  // namespace lc
