#pragma once
// The answer to "ffgg": the generals of a cell's province who serve absent players and can be
// courted, at most 100, those of a player under new-player protection marked as such.
#include <string>

namespace lc {

struct Game;

inline constexpr int kMaxTalents = 100;

// Answers replyAddress with TalentList, or with the final-stage refusal; a cell off the board
// is not answered.
void SendTalentList(Game& game, const std::string& replyAddress, int x, int y);

// The "ffgg" row of the world queries: text is the whole message.
void AnswerTalentListQuery(Game& game, const std::string& text, const std::string& sender);

}  // namespace lc
