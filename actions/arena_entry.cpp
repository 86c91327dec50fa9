#include "actions/arena_entry.h"

namespace lc {

void EnterTournament(Game&, int) {}
void EnterArena(Game&, int) {}

}  // namespace lc
