#pragma once
// The answer to "ll": a player sends one of his generals on a visit from the city where that
// general stands, and the server decides whether a free general of that province is found and
// whether he joins.
#include <string>
#include <string_view>

namespace lc {

struct Game;

inline constexpr int kMaxRecruitDraws = 1000;   // the draw that passes this is the last
inline constexpr int kDrawsPerRarity = 50;      // rarity r is found from draw 50 x (r - 1) on
inline constexpr int kMaxRankSum = 100;
inline constexpr int kMaxFameSum = 15;

// message is the whole "ll" text, sender the connection it came from, which names the player.
// Dropped without an answer: a connection of no player, a visitor who is not the player's own
// general, a visit from off the board, a text that does not read, negative gold or sums.
// Otherwise the reported gold is stored and the sender gets GeneralRecruited or the story of
// the failed visit. Takes the world lock itself.
void ResolveRecruitVisit(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
