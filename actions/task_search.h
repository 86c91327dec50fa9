#pragma once
// Carrying out the current task where the player stands: the bandits or the wanted man are
// fought, an escort is delivered, a hunt asks the server for its beast.
namespace lc {

struct Game;

// Choice 8 of the city-action menu while a task is held (after the menu's busy check). The
// general's position p does not matter to the search. Window thread; lock not held.
void SearchForTask(Game& game, int p);

}  // namespace lc
