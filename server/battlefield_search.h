#pragma once
// The answer to "ffjj": the player searches a cell and picks up one of the scraps lying there,
// drawn at random.
#include <string>

namespace lc {

struct Game;

// Answers the player's own connection with ItemFound, the empty-cell text or the final-stage
// refusal. Taking the scrap off the cell is one step under the world lock, so that two
// searches never find the same scrap. An index outside the table or a cell off the board does
// nothing.
void SearchBattlefield(Game& game, int playerIndex, int x, int y);

// The "ffjj" row of the world queries: text is the whole message; only the sender's own index
// is acted on.
void AnswerBattlefieldSearch(Game& game, const std::string& text, const std::string& sender);

}  // namespace lc
