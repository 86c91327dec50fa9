#pragma once
// The steps that the end of a won and of a lost duel share. Window thread; call without the
// world lock.
#include <string>

namespace lc {

struct Game;
struct PlayerRecord;

// True while in a duel against another player (state 1) whose opponent is senderIndex: the only
// peer whose duel messages count. Takes the world lock.
bool IsDuelOpponent(Game& game, int senderIndex);

// The player is out of battle: no state, opponent, turn clock or city at stake. Hold the lock.
void LeaveBattle(PlayerRecord& me);

// The own generals listed for the next duel, with the focus, and the duel's narration in the
// display box; gameOver: no general is left, and the narration takes the focus.
void ShowDuelEnd(Game& game, const std::string& narration, bool gameOver);

// One more duel fought in this campaign.
void CountCampaignDuel(Game& game);

// A tournament match ends the fight at once: out of battle with the field cleared, sound, main
// music, chat open again.
void EndTournamentFight(Game& game, const std::string& sound);

// The duel's battle objects are cleared and the campaign goes on: in a player duel the next
// general of the opponent is awaited, or takes the field when he came while the duel's end was
// told; in a task or beast battle the beaten or surviving enemy is written back and the next one
// comes, or the campaign ends. won: the own general won the duel. gameOver: the player has no
// general left.
void FinishDuel(Game& game, bool won, bool gameOver);

}  // namespace lc
