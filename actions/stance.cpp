#include "actions/stance.h"

namespace lc {

void CycleStance(Game&) {}

}  // namespace lc
