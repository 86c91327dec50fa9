#pragma once

namespace lc {

struct Game;

// A command that sends a request takes its turn: while the busy counter is above 0 the sound
// "busy" plays and false comes back; otherwise the counter becomes 2 (the game timer lowers it
// by one a second) and true comes back. Takes the world lock itself.
bool TakeRequestTurn(Game& game);

}  // namespace lc
