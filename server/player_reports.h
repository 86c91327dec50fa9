#pragma once
// "mm": what a client reports of its own state after an action it worked out itself (battles,
// cures, riddles, city works, garrisons, shopping, tasks, hunts), stored in the world the
// server keeps. Only the password report is answered; the city report and the courting
// request are handed on.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/player_record.h"

namespace lc {

struct Game;

// Gold and score travel as "%8d"; a stored value stays within 0..this.
inline constexpr int kMaxAmount = 99999999;

// What the world adds to a player's gold or score (taxes, tolls, rewards, siege points) stops
// at the bounds.
inline void AddWithinBounds(int& amount, long long added) {
    amount = static_cast<int>(std::clamp(amount + added, 0LL, 0LL + kMaxAmount));
}
inline void CreditGold(PlayerRecord& player, int amount) { AddWithinBounds(player.gold, amount); }

// playerIndex is the sender's own index, already checked against the connection; report is
// the sub-code and its body. A report that does not read, names something outside its table,
// carries a negative or too large gold, score, troops or stamina, or names another player's
// general or city, is ignored as a whole; a general's stamina above his maximum is kept as the
// maximum. Takes the world lock itself.
void ApplyPlayerReport(Game& game, int playerIndex, std::string_view report);

// The "mm" row of the client messages: message is the whole text; acted on only when its
// index is the sender's own (CheckedSenderIndex).
void HandlePlayerReport(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
