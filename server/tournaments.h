#pragma once
// Tournaments at the four wilderness corners: entering a site (the list of its four arenas, or
// a general's reward for his wins) and taking or challenging an arena's champion's seat.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// TournamentEntryRequest "ffnn" and ArenaChallengeRequest "ffoo". message is the whole text,
// "ff" included; sender the address of the connection it came from. A text that does not read,
// a player index that is not the sender's, or a general who is not that player's own is
// dropped without an answer. Answers go to the player's own address. Each takes the world lock
// for its whole check-and-set, so two players cannot both win one seat.
void EnterTournament(Game& game, const std::string& message, const std::string& sender);
void ChallengeArenaChampion(Game& game, const std::string& message, const std::string& sender);

// The reward for a general's tournament score (his wins): 1000 per full five wins, at most
// 20 thousand, plus 100 per win.
int ArenaRewardFor(int tournamentScore);

}  // namespace lc
