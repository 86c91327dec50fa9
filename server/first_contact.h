#pragma once
// First contact: a client answers the greeting with its game, version and machine identity,
// and the server either refuses it (and closes the connection) or gives it a player record and
// tells it its index.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// message: a whole ClientIdentification "bb" text. Takes the world lock itself.
void HandleFirstContact(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
