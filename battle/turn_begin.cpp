#include "battle/turn_begin.h"

namespace lc {

void BeginNextTurn(Game&) {}
void ResolveOwnGeneralFall(Game&, int) {}

}  // namespace lc
