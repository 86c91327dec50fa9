#pragma once
// A client has waited for its duel opponent in vain: it leaves the battle, and an opponent who
// is still connected is cut off (the client-left handling then makes him pay for leaving).
#include <string>
#include <string_view>

namespace lc {

struct Game;

// message: a whole OpponentTimeout "qq" text. Takes the world lock itself.
void HandleOpponentTimeout(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
