#pragma once
// Giving up a whole battle.

namespace lc {

struct Game;

// The player withdraws from the current battle: a gold penalty early in a campaign, a failed
// task in a task or beast battle, BattleWithdrawal to the opponent in a player duel. forced 1
// skips the gold question. Window thread; call without the world lock (it asks questions).
void WithdrawFromBattle(Game& game, int forced);

}  // namespace lc
