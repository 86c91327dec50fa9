#pragma once
// The "ff" family of client requests: world queries and actions, dispatched by sub-code.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct WorldState;

// body is the message after its leading "ff" (it starts with the sub-code); sender is the
// address of the connection it came from, where looks, lists and pages are answered. A request
// that does not read, or whose player index is outside the table or belongs to another
// connection, is dropped without an answer; so is an unknown sub-code. Called without the world
// lock held; the handlers take it themselves.
void DispatchWorldQuery(Game& game, std::string_view body, const std::string& sender);

// True when index names a record of the player table whose connection is sender: the test
// every request that names its sender's index must pass before it is acted on.
bool IsSendersIndex(const WorldState& world, int index, const std::string& sender);

}  // namespace lc
