#pragma once

namespace lc {

struct Game;

// The periodic event of the game timer, on server and client alike: the game clock, the
// daytime counter and the jobs of a server, the music loop, the end of a client's game, the
// time limits of a battle and the busy counter. Window thread; takes the world lock itself.
void OnGameTimerTick(Game& game);

}  // namespace lc
