#pragma once

namespace lc {

struct Game;

// "查看将士列表(&J)": during a duel turn asks the opponent for his fighting general's status,
// spending one of the own general's extra actions ("ban" when none is left); in a task or beast
// battle with both fighters out shows the enemy's general; otherwise lists the own generals.
void OnMenuGeneralsList(Game& game);

}  // namespace lc
