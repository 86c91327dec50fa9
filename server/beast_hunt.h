#pragma once
// The answer to a beast-hunt request ("ffPP"): with the cell (0, 0) the list of beasts, for 60
// gold; with a real cell the hunt of the beast standing there, which is reserved for the
// hunter. The heads of a many-headed beast share their wounds with every hunt under way.
#include <string>

namespace lc {

struct Game;

inline constexpr int kBeastListPrice = 60;
inline constexpr int kSharedBeastDamage = 90;

// Acts only when playerIndex is the sender's own record. Reading a beast's hunter and setting
// it happen under one hold of the world lock, so of two players who go for the same beast at
// once exactly one gets it. Answers go to the requester's connection.
void HuntBeast(Game& game, const std::string& sender, int playerIndex, int x, int y);

// The whole "ffPP" message as it arrived; a message that does not read is dropped.
void HandleBeastHuntRequest(Game& game, const std::string& text, const std::string& sender);

}  // namespace lc
