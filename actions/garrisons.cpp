#include "actions/garrisons.h"

namespace lc {

void TransferGeneral(Game&, int) {}
void GarrisonChosenGeneral(Game&) {}
void WithdrawGarrison(Game&) {}

}  // namespace lc
