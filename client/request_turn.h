#pragma once

namespace lc {

struct Game;
struct PlayerRecord;
class GameTimer;

// A command that sends a request takes its turn: while the busy counter is above 0 the sound
// "busy" plays and false comes back; otherwise the counter becomes 2 (the game timer lowers it
// by one a second) and true comes back. Takes the world lock itself.
bool TakeRequestTurn(Game& game);

// True while the busy counter holds requests back. Only a running game timer lowers it, so while
// the timer stands (before the first general arrives) it holds nothing back.
bool IsBusy(const GameTimer& timer, const PlayerRecord& me);

}  // namespace lc
