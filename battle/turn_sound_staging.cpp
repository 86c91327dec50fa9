#include "battle/turn_sound_staging.h"

namespace lc {

void StageTurnSounds(Game&, int) {}

}  // namespace lc
