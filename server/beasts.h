#pragma once
// Wild beasts on the server's map. At the full hour every beast and every tournament champion
// is swept away; with no beast left a new set may spawn (always from minute 31 on), otherwise
// every free beast takes one random step. Spawns and steps are announced in the news log.
#include <string>

namespace lc {

struct Game;
struct World;

// The hour's many-headed kind: 23 + hour mod 3, with 3, 6 or 9 heads.
int ManyHeadedKind(int hour);

// Takes the world lock; random draws use game.random, the minute and hour game.platform.clock.
void UpdateBeasts(Game& game);

// The province name of the cell (x, y), "" off the board. Callers hold the world lock.
std::string BeastProvinceName(const World& world, int x, int y);

}  // namespace lc
