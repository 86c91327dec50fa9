#pragma once
// The answer to "ffee": a player's general attacks a city that another player owns. An owner
// who is online and idle defends it in a duel; otherwise the server fights the siege itself
// against one general of the garrison.
#include <string>

namespace lc {

struct Game;

// The attacking general must be the attacker's own and the city another player's; anything
// else is dropped. A free city is answered with the advice to occupy it. An owned city without
// any garrisoned general falls free at once (there is no one to draw as its defender). Sends
// SiegeReport to the attacker, and to the owner while online (offline, the report joins his
// offline events). Takes the world lock itself.
void BesiegeCity(Game& game, int playerIndex, int x, int y, int general);

// The "ffee" row of the world queries: text is the whole message; only the sender's own index
// is acted on.
void AnswerCityAttack(Game& game, const std::string& text, const std::string& sender);

}  // namespace lc
