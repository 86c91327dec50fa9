#pragma once

namespace lc {

struct Game;

// A connected client becomes a playing one (its first general, or a resumed game): the
// connect commands and the server commands go, the game timer starts at 1000 ms, the main
// music plays and the connection's time goes into the player's history.
void StartPlaying(Game& game);

// True once this client has started playing: its game timer runs from then on.
bool HasStartedPlaying(const Game& game);

}  // namespace lc
