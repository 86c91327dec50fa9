#pragma once
// A lord is not held by a game that nobody plays: a new game left before it has been played for
// ten minutes (of the game clock, from its first contact), and not taken up again within five
// minutes, is given up. Its lord, and whatever else it holds, comes free for the next newcomer,
// and its slot and nickname for anyone. A game played longer stays however long its player is
// away, as the desertion of absent players' generals has it.
namespace lc {

struct Game;

inline constexpr int kPlayedTicks = 600;
inline constexpr int kAbandonedAfterTicks = 300;

// Gives up every new game abandoned so. Takes the world lock itself.
void ReleaseAbandonedGames(Game& game);

}  // namespace lc
