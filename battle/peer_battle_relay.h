#pragma once
// The duel messages that the opponent's client sends through the server: its general sent out
// ("kkff") and its action of the turn ("kkgg"). Texts as the server forwards them; a text that
// does not read, or names an action, weapon or armour outside the tables, is dropped.
#include <string_view>

namespace lc {

struct Game;

void ReceiveFieldGeneral(Game& game, std::string_view text);
void ReceiveBattleMove(Game& game, std::string_view text);

}  // namespace lc
