/*
 * Finds an own general by roster id and refuses a view whose general has gone.
 */
#include "actions/chosen_general.h"

#include "audio/sound_effects.h"
#include "shell/own_generals_list.h"
#include "core/game.h"

namespace lc {

int OwnGeneralPosition(const WorldState& world, int id) {
    // An id below 1 matches nobody, so an unset id of 0 gives 0.
    if (id < 1) return 0;
    for (int k = 1; k <= world.ownGenerals.Count(); ++k)
        if (world.ownGenerals[k].GetId() == id) return k;
    return 0;
}

void RefuseGeneralGone(Game& game) {
    ShowOwnGeneralsList(game);
    PlaySoundEffect(game, "ban");
    game.platform.window.SetText(Control::DisplayBox, kGeneralGoneText);
}

}  // namespace lc
