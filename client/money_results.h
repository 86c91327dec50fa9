#pragma once
#include <string_view>

namespace lc {

struct Game;

// The server's results that bring or cost gold, each given the whole message text. Received
// amounts are quoted in the texts exactly as they arrived, padding included.

// TollReceived "iiii": another player paid to pass one of the player's cities.
void ApplyTollReceived(Game& game, std::string_view text);
// TaxIncome "iill": the taxes of the player's cities.
void ApplyTaxIncome(Game& game, std::string_view text);
// ArenaReward "iimm": the arena general's wins pay score and gold, and a long run of wins a
// book. Dropped when no general is in the ring.
void ApplyArenaReward(Game& game, std::string_view text);
// BeastList "iipp": a hunt is taken; the list of beasts is shown.
void TakeHuntingTask(Game& game, std::string_view text);

}  // namespace lc
