#pragma once
// The answer to "ffff": a text about one cell (province, land price, defence) and, for an
// occupied city, its occupier and the living generals of his who garrison it.
#include <string>

namespace lc {

struct Game;
struct WorldState;

// The DisplayText text for the cell at (x, y), which must be on the board. Caller holds the lock.
std::string CityDescription(const WorldState& world, int x, int y);

// Answers replyAddress with the description; a cell off the board is not answered.
void DescribeCity(Game& game, const std::string& replyAddress, int x, int y);

// The "ffff" row of the world queries: text is the whole message.
void AnswerCityDescriptionQuery(Game& game, const std::string& text, const std::string& sender);

}  // namespace lc
