#include "actions/battlefield_finds.h"

namespace lc {

void RequestBattlefieldSearch(Game&) {}
void ApplyItemFound(Game&, int) {}

}  // namespace lc
