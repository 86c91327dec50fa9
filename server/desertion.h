#pragma once
// Generals of players who stay away too long leave them: each run frees at most one ordinary
// general and one lord of offline players, tells the news log and the owner's offline events,
// and gives up a city whose last guard left.
namespace lc {

struct Game;

// Absence is counted on the game clock, the clock a player's last-seen stamp is taken from
// when he leaves and at every save. Takes the world lock; random draws use game.random.
void ProcessDesertions(Game& game);

}  // namespace lc
