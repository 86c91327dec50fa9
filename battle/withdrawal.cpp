#include "battle/withdrawal.h"

namespace lc {

void WithdrawFromBattle(Game&, int) {}

}  // namespace lc
