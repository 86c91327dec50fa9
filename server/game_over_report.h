#pragma once
// A player has lost his last general: he leaves the game for good, his opponent (if the game
// ended in a battle with one) is told, and the connection is closed.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct World;

// message: a whole GameOverReport "pp" text. The connection is closed in every case, also when
// the text does not read or its index is not the sender's. Takes the world lock itself.
void HandleGameOverReport(Game& game, std::string_view message, const std::string& sender);

// Whatever record s still holds, generals, cities and a hunted beast, goes free at once. The
// caller holds the world lock.
void ReleaseHoldings(World& world, int s);

}  // namespace lc
