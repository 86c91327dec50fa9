#pragma once
// A view or menu opened for one general (the city-action menu, the shop, the garrison picker,
// the garrison target, the talents, the arenas, crafting) keeps his roster id, never his place
// in the own generals: a general who leaves meanwhile (a surrender, a desertion, a lost duel)
// moves the later ones up, and a place would then name his neighbour. So chosenGeneral (the
// general being transferred or courting) and arenaGeneral (the one sent to a tournament) hold
// roster ids, and the list lines of these views carry roster ids.
#include <string>

namespace lc {

struct Game;
struct WorldState;

// Position in ownGenerals of the own general with roster id `id`; 0 when he is not (or no
// longer) among them. The caller holds the world lock.
int OwnGeneralPosition(const WorldState& world, int id);

// The general a view was opened for has left: "ban", a line that says so, and the generals
// list again. Window thread; called without the world lock held.
void RefuseGeneralGone(Game& game);

inline constexpr const char* kGeneralGoneText = "这名将士已经不在你的帐下了，请重新选择。";

}  // namespace lc
