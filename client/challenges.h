#pragma once
// The challenged side of a player duel: a challenge that arrives is refused at once when a
// strong player challenges a new one, accepted at once when the challenger stands on the same
// cell, and otherwise put to the player. The duel itself starts with the server's BattleStart.
#include <string_view>

namespace lc {

struct Game;

// ChallengeNotice "hh", the whole text; a text that does not read is dropped. Window thread,
// called without the world lock (the question is modal).
void HandleChallengeNotice(Game& game, std::string_view text);

// A challenger above this army power does not bother a player at or below it.
inline constexpr int kNewPlayerArmyPower = 50;

}  // namespace lc
